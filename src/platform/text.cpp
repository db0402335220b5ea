#include "platform/text.h"

#include <iconv.h>

#include <cerrno>

namespace thl {

namespace {

bool isContinuation(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

// Byte offset of character index n (or the end).
std::size_t offsetOf(std::string_view s, std::size_t n) {
  std::size_t i = 0;
  while (i < s.size() && n > 0) {
    ++i;
    while (i < s.size() && isContinuation(static_cast<unsigned char>(s[i]))) ++i;
    --n;
  }
  return i;
}

std::optional<std::string> convert(std::string_view in, const char* to, const char* from) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out(in.size() * 2 + 16, '\0');
  char* src = const_cast<char*>(in.data());
  std::size_t srcLeft = in.size();
  std::size_t done = 0;
  bool ok = true;
  while (srcLeft > 0) {
    char* dst = out.data() + done;
    std::size_t dstLeft = out.size() - done;
    std::size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    done = out.size() - dstLeft;
    if (r == static_cast<std::size_t>(-1)) {
      if (errno == E2BIG) {
        out.resize(out.size() * 2);
        continue;
      }
      ok = false;  // EILSEQ or EINVAL: not convertible
      break;
    }
  }
  iconv_close(cd);
  if (!ok) return std::nullopt;
  out.resize(done);
  return out;
}

}  // namespace

std::size_t charCount(std::string_view s) {
  std::size_t n = 0;
  for (unsigned char c : s)
    if (!isContinuation(c)) ++n;
  return n;
}

std::string charSub(std::string_view s, std::size_t first, std::size_t count) {
  std::size_t b = offsetOf(s, first);
  std::size_t e = count == std::string::npos ? s.size() : b + offsetOf(s.substr(b), count);
  return std::string(s.substr(b, e - b));
}

std::string charRight(std::string_view s, std::size_t count) {
  std::size_t n = charCount(s);
  return count >= n ? std::string(s) : charSub(s, n - count);
}

bool validUtf8(std::string_view s) {
  return convert(s, "UTF-8", "UTF-8").has_value();
}

std::optional<std::string> gbkToUtf8(std::string_view gbk) {
  return convert(gbk, "UTF-8", "GBK");
}

std::optional<std::string> utf8ToGbk(std::string_view utf8) {
  return convert(utf8, "GBK", "UTF-8");
}

std::string num(long long v) {
  return std::to_string(v);
}

}  // namespace thl
