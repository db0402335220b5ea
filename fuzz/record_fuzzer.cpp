// The record syntax of the saved game. An input is a line, then "\n", then one byte for each field
// to read from it in turn (its two low bits: text, 16-bit number, 32-bit number, Boolean).
//   A read that fails leaves its variable as it was.
//   Every text read is one the writer can write: a saved game that loads must save again.
//   The fields read, written by RecordWriter, read back unchanged, and nothing after them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_util.h"
#include "platform/record.h"

namespace {

using thl::fuzz::fail;
using thl::fuzz::shown;

enum class Kind { kText, kInt16, kInt32, kBoolean };

struct Field {
  Kind kind = Kind::kText;
  // Values no read gives by chance, to see that a failed read leaves them alone.
  std::string text = "未读";
  thl::Integer int16 = -12345;
  thl::Long int32 = -123456789;
  bool boolean = true;
  bool operator==(const Field&) const = default;
};

bool read(thl::RecordReader& r, Field& f) {
  switch (f.kind) {
    case Kind::kText:
      return r.text(f.text);
    case Kind::kInt16:
      return r.int16(f.int16);
    case Kind::kInt32:
      return r.int32(f.int32);
    case Kind::kBoolean:
      return r.boolean(f.boolean);
  }
  return false;
}

void write(thl::RecordWriter& w, const Field& f) {
  switch (f.kind) {
    case Kind::kText:
      w.text(f.text);
      break;
    case Kind::kInt16:
      w.number(f.int16);
      break;
    case Kind::kInt32:
      w.number(f.int32);
      break;
    case Kind::kBoolean:
      w.boolean(f.boolean);
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t newline = input.find('\n');
  const std::string_view line = input.substr(0, newline);
  const std::string_view kinds =
      newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1);

  thl::RecordReader reader(line);
  std::vector<Field> fields;
  for (char k : kinds) {
    Field f;
    f.kind = static_cast<Kind>(static_cast<unsigned char>(k) & 3);
    const Field before = f;
    if (!read(reader, f)) {
      if (!(f == before)) fail("a failed read changed its variable, in " + shown(line));
      continue;
    }
    if (f.kind == Kind::kText && !thl::fitsRecord(f.text)) {
      if (thl::fuzz::misfitIsKnown(f.text)) return 0;
      fail("the text " + shown(f.text) + " read from " + shown(line) + " cannot be written");
    }
    fields.push_back(f);
  }
  if (fields.empty()) return 0;

  thl::RecordWriter writer;
  for (const Field& f : fields) write(writer, f);
  thl::RecordReader again(writer.line());
  for (std::size_t i = 0; i < fields.size(); ++i) {
    Field f;
    f.kind = fields[i].kind;
    if (!read(again, f) || !(f == fields[i]))
      fail("field " + std::to_string(i + 1) + " of " + shown(writer.line()) +
           " does not read back as written (read from " + shown(line) + ")");
  }
  Field extra;
  if (!again.atEnd() || read(again, extra))
    fail("the line " + shown(writer.line()) + " reads more fields than were written");
  return 0;
}
