#include "platform/record.h"

#include <charconv>

namespace thl {

void RecordWriter::separate() {
  if (!first_) line_ += ',';
  first_ = false;
}

RecordWriter& RecordWriter::text(std::string_view t) {
  separate();
  line_ += '"';
  line_ += t;
  line_ += '"';
  return *this;
}

RecordWriter& RecordWriter::number(long long v) {
  separate();
  line_ += std::to_string(v);
  return *this;
}

RecordWriter& RecordWriter::boolean(bool b) {
  separate();
  line_ += b ? "#TRUE#" : "#FALSE#";
  return *this;
}

namespace {

void skipBlanks(std::string_view& s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// A whole decimal number that fits the variable; nothing is brought to the limit here, a value
// out of range is a damaged file.
template <class T>
bool parseInt(std::string_view field, Saturating<T>& out) {
  if (field.empty()) return false;
  if (field.front() == '+') field.remove_prefix(1);
  long long v = 0;
  auto [p, ec] = std::from_chars(field.data(), field.data() + field.size(), v);
  if (ec != std::errc() || p != field.data() + field.size()) return false;
  if (v < Saturating<T>::kMin || v > Saturating<T>::kMax) return false;
  out = v;
  return true;
}

}  // namespace

bool RecordReader::rawField(std::string_view& out, bool& quoted) {
  if (ended_) return false;
  skipBlanks(rest_);
  quoted = false;
  if (!rest_.empty() && rest_.front() == '"') {
    quoted = true;
    std::size_t close = rest_.find('"', 1);
    if (close == std::string_view::npos) return false;
    out = rest_.substr(1, close - 1);
    rest_.remove_prefix(close + 1);
    skipBlanks(rest_);
    if (rest_.empty()) {
      ended_ = true;
    } else if (rest_.front() == ',') {
      rest_.remove_prefix(1);
    } else {
      return false;  // something after the closing quote
    }
    return true;
  }
  std::size_t comma = rest_.find(',');
  if (comma == std::string_view::npos) {
    out = trim(rest_);
    rest_ = {};
    ended_ = true;
  } else {
    out = trim(rest_.substr(0, comma));
    rest_.remove_prefix(comma + 1);
  }
  return true;
}

bool RecordReader::text(std::string& out) {
  std::string_view f;
  if (!textBytes(f)) return false;
  out.assign(f);
  return true;
}

bool RecordReader::textBytes(std::string_view& out) {
  std::string_view f;
  bool quoted = false;
  if (!rawField(f, quoted)) return false;
  // Written back, such a text would end at its own quote: it could never be saved again. Texts are
  // written in quotes, so an empty field without them is one that is missing (a line cut short).
  if (!quoted && (f.empty() || f.find('"') != std::string_view::npos)) return false;
  // A carriage return inside a line could not be written back (a quoted text ends at its quote,
  // and a line at its line feed).
  if (f.find('\r') != std::string_view::npos || !(quoted || fitsRecord(f))) return false;
  out = f;
  return true;
}

bool RecordReader::int16(Integer& out) {
  std::string_view f;
  bool quoted = false;
  return rawField(f, quoted) && !quoted && parseInt(f, out);
}

bool RecordReader::int32(Long& out) {
  std::string_view f;
  bool quoted = false;
  return rawField(f, quoted) && !quoted && parseInt(f, out);
}

bool RecordReader::boolean(bool& out) {
  std::string_view f;
  bool quoted = false;
  if (!rawField(f, quoted) || quoted) return false;
  if (f == "#TRUE#") {
    out = true;
    return true;
  }
  if (f == "#FALSE#") {
    out = false;
    return true;
  }
  return false;
}

bool RecordReader::atEnd() const {
  return ended_;
}

bool fitsRecord(std::string_view text) {
  // Each search runs many characters at a time.
  return text.find('"') == std::string_view::npos && text.find('\r') == std::string_view::npos &&
         text.find('\n') == std::string_view::npos;
}

}  // namespace thl
