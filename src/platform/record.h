// The comma-separated record syntax of the saved game: one record per line, fields separated by
// commas, texts in double quotes (nothing escaped), Booleans as #TRUE# and #FALSE#, numbers in
// plain decimal.
#pragma once

#include <string>
#include <string_view>

#include "platform/saturate.h"

namespace thl {

class RecordWriter {
 public:
  RecordWriter& text(std::string_view t);
  RecordWriter& number(long long v);
  RecordWriter& boolean(bool b);
  const std::string& line() const { return line_; }

 private:
  void separate();
  std::string line_;
  bool first_ = true;
};

// Reads the fields of one line in order. Each read returns false when the next field is missing
// or does not fit the variable (a number out of range, text where a number is expected, an unquoted
// text holding a double quote, ...); the variable is then left unchanged.
class RecordReader {
 public:
  explicit RecordReader(std::string_view line) : rest_(line) {}
  bool text(std::string& out);
  // The bytes of the next field, checked as text() checks them, left where they are (for a text
  // still to be converted; the record's own characters are all ASCII, which GBK keeps too).
  bool textBytes(std::string_view& out);
  bool int16(Integer& out);
  bool int32(Long& out);
  bool boolean(bool& out);
  // True when every field has been read.
  bool atEnd() const;

 private:
  bool rawField(std::string_view& out, bool& quoted);
  std::string_view rest_;
  bool ended_ = false;
};

// True when a text can be written as a record field and read back unchanged.
bool fitsRecord(std::string_view text);

}  // namespace thl
