// The food table the game ships with.
#include <gtest/gtest.h>

#include <map>

#include "state/food_table.h"

namespace thl::test {
namespace {

TEST(ShippedFoodTable, ReadsAndFillsEveryFoodBoxLevel) {
  FoodRows rows;
  std::string error;
  ASSERT_TRUE(ReadFoodTable(std::string(THL_APP_DIR) + "/date/game/eatting.qrsv", rows, &error))
      << error;
  ASSERT_GE(rows.name.size(), 31u);  // at least 30 foods after the empty entry 0
  std::map<int, int> perLevel;
  int negative = 0;
  for (std::size_t r = 1; r < rows.name.size(); ++r) {
    const int sum = rows.hunger[r] + rows.thirst[r];
    perLevel[sum <= 50 ? 1 : sum <= 150 ? 2 : sum <= 250 ? 3 : 4]++;
    negative += rows.hunger[r] < 0 || rows.thirst[r] < 0;
    EXPECT_EQ(rows.name[r].find_first_not_of(' '), 0u) << "row " << r << " has no name";
  }
  EXPECT_GE(perLevel[1], 5);
  EXPECT_GE(perLevel[2], 5);
  EXPECT_GE(perLevel[3], 5);
  EXPECT_EQ(perLevel[4], 0);  // no box could ever give it
  EXPECT_GE(negative, 3);
}

}  // namespace
}  // namespace thl::test
