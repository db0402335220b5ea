// The food-table reader, on one file. A table that reads has a row 0 that holds nothing and at
// most 32766 rows of names of at most 12 characters; a table that does not read is reported with
// the file's name and leaves the rows as they were.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_util.h"
#include "platform/text.h"
#include "state/food_table.h"

using thl::fuzz::fail;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string file = (thl::fuzz::scratchFolder() / "eatting.qrsv").string();
  thl::fuzz::writeBytes(file, std::string_view(reinterpret_cast<const char*>(data), size));

  thl::FoodRows rows;
  rows.name = {"旧表"};  // a table read before, which a failure must leave alone
  rows.hunger = {7};
  rows.thirst = {-7};
  std::string error;
  if (!thl::ReadFoodTable(file, rows, &error)) {
    if (error.find("eatting.qrsv") == std::string::npos) fail("the message does not name the file");
    if (rows.name.size() != 1 || rows.name[0] != "旧表" || rows.hunger.size() != 1 ||
        rows.hunger[0] != 7 || rows.thirst.size() != 1 || rows.thirst[0] != -7)
      fail("a table that does not read changed the rows");
    return 0;
  }
  const std::size_t n = rows.name.size();
  if (n == 0 || n > 32767 || rows.hunger.size() != n || rows.thirst.size() != n)
    fail("the columns do not hold one entry per row and row 0");
  if (!rows.name[0].empty() || rows.hunger[0] != 0 || rows.thirst[0] != 0)
    fail("row 0 holds something");
  for (std::size_t r = 1; r < n; ++r)
    if (thl::charCount(rows.name[r]) > 12 || !thl::validUtf8(rows.name[r]))
      fail("row " + std::to_string(r) +
           " has a name that is not 12 characters of text: " + thl::fuzz::shown(rows.name[r]));
  return 0;
}
