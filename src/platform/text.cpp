#include "platform/text.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace thl {

namespace {

bool isContinuation(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

// GBK as the system's converter knows it, read once into two tables: every GBK code with the
// character it stands for, and back. Encoding through the same tables means a text always comes
// back from GBK unchanged, and converting a whole saved game takes milliseconds.
class GbkTables {
 public:
  static const GbkTables& get() {
    static const GbkTables tables;
    return tables;
  }
  // The character of a single byte above 0x7F or of a two-byte code, 0 for none.
  char32_t single(unsigned char b) const { return single_[b & 0x7F]; }
  char32_t pair(unsigned char lead, unsigned char trail) const {
    return pair_[static_cast<std::size_t>(lead) << 8 | trail];
  }
  // The GBK code of a character above 0x7F (one byte when below 0x100), 0 for none.
  std::uint32_t code(char32_t c) const { return c < 0x10000 ? code_[c] : 0; }

 private:
  GbkTables() : pair_(0x10000, 0), code_(0x10000, 0) {
    iconv_t cd = iconv_open("UTF-32LE", "GBK");
    if (cd == reinterpret_cast<iconv_t>(-1)) return;
    auto decode = [&](const char* in, std::size_t n) -> char32_t {
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
      char out[8];
      char* src = const_cast<char*>(in);
      char* dst = out;
      std::size_t srcLeft = n, dstLeft = sizeof out;
      if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1) ||
          srcLeft != 0 || dstLeft != 4)
        return 0;
      const auto* u = reinterpret_cast<const unsigned char*>(out);
      const char32_t c = u[0] | u[1] << 8 | u[2] << 16 | static_cast<char32_t>(u[3]) << 24;
      return c >= 0x80 && c < 0x10000 && (c < 0xD800 || c > 0xDFFF) ? c : 0;
    };
    for (int b = 0x80; b <= 0xFF; ++b) {
      const char in[1] = {static_cast<char>(b)};
      single_[b & 0x7F] = decode(in, 1);
      if (single_[b & 0x7F] != 0 && code_[single_[b & 0x7F]] == 0)
        code_[single_[b & 0x7F]] = b;  // the byte itself is the code
    }
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
      for (int trail = 0x40; trail <= 0xFE; ++trail) {
        const char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        const char32_t c = decode(in, 2);
        pair_[static_cast<std::size_t>(lead) << 8 | static_cast<std::size_t>(trail)] = c;
        if (c != 0 && code_[c] == 0) code_[c] = lead << 8 | trail;
      }
    }
    iconv_close(cd);
  }

  char32_t single_[0x80] = {};
  std::vector<char32_t> pair_;
  std::vector<std::uint32_t> code_;
};

// Writes a character of the Basic Multilingual Plane as UTF-8; returns the end.
char* appendUtf8(char* o, char32_t c) {
  if (c < 0x80) {
    *o++ = static_cast<char>(c);
  } else if (c < 0x800) {
    *o++ = static_cast<char>(0xC0 | c >> 6);
    *o++ = static_cast<char>(0x80 | (c & 0x3F));
  } else {
    *o++ = static_cast<char>(0xE0 | c >> 12);
    *o++ = static_cast<char>(0x80 | (c >> 6 & 0x3F));
    *o++ = static_cast<char>(0x80 | (c & 0x3F));
  }
  return o;
}

// The next character of a UTF-8 text, moving i past it; 0xFFFFFFFF for a malformed sequence.
char32_t nextUtf8(std::string_view s, std::size_t& i) {
  constexpr char32_t kBad = 0xFFFFFFFF;
  const auto b = static_cast<unsigned char>(s[i++]);
  if (b < 0x80) return b;
  int more = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
  if (more < 0 || b > 0xF4) return kBad;
  char32_t c = b & (0x3F >> more);
  for (int k = 0; k < more; ++k) {
    if (i >= s.size() || !isContinuation(static_cast<unsigned char>(s[i]))) return kBad;
    c = c << 6 | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
  if (c < kLeast[more] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return kBad;
  return c;
}

}  // namespace

std::size_t charCount(std::string_view s) {
  std::size_t n = 0;
  for (unsigned char c : s)
    if (!isContinuation(c)) ++n;
  return n;
}

bool validUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();)
    if (nextUtf8(s, i) == 0xFFFFFFFF) return false;
  return true;
}

namespace {

// The character of the GBK code at in[i], a byte above 0x7F (alone or leading two), moving i to
// its last byte; 0 for none.
[[gnu::always_inline]] inline char32_t nextGbk(const GbkTables& t, const unsigned char* in,
                                               std::size_t n, std::size_t& i) {
  const unsigned char b = in[i];
  if (b >= 0x81 && b <= 0xFE && i + 1 < n)
    if (const char32_t c = t.pair(b, in[i + 1]); c != 0) return ++i, c;
  return t.single(b);
}

}  // namespace

bool gbkToUtf8(std::string_view gbk, std::string& out) {
  const GbkTables& t = GbkTables::get();
  const std::size_t n = gbk.size();
  const auto* in = reinterpret_cast<const unsigned char*>(gbk.data());
  // A short text (a name, a line of a record) is converted on the stack and copied once, so that
  // it takes no more room than it needs: a byte takes at most 3 in UTF-8.
  constexpr std::size_t kShort = 256;
  if (n <= kShort) {
    char buffer[3 * kShort];
    char* o = buffer;
    for (std::size_t i = 0; i < n; ++i) {
      if (in[i] < 0x80) {
        *o++ = static_cast<char>(in[i]);
        continue;
      }
      const char32_t c = nextGbk(t, in, n, i);
      if (c == 0) return false;
      o = appendUtf8(o, c);
    }
    out.assign(buffer, static_cast<std::size_t>(o - buffer));
    return true;
  }
  // Two bytes take at most 3 in UTF-8; only a single byte above 0x7F (0x80 is the euro sign)
  // takes 3, and the text grows when it has such bytes.
  out.resize(n + n / 2 + 4);
  char* o = out.data();
  for (std::size_t i = 0; i < n; ++i) {
    if (in[i] < 0x80) {
      *o++ = static_cast<char>(in[i]);
      continue;
    }
    const std::size_t at = i;
    const char32_t c = nextGbk(t, in, n, i);
    if (c == 0) return false;
    if (i == at) {
      // Room for 3 bytes of this one and 1.5 for each byte still to come.
      const auto used = static_cast<std::size_t>(o - out.data());
      const std::size_t need = used + 3 + (n - i - 1) + (n - i - 1) / 2 + 4;
      if (need > out.size()) {
        out.resize(need);
        o = out.data() + used;
      }
    }
    o = appendUtf8(o, c);
  }
  out.resize(static_cast<std::size_t>(o - out.data()));
  return true;
}

std::optional<std::string> gbkToUtf8(std::string_view gbk) {
  std::string out;
  if (!gbkToUtf8(gbk, out)) return std::nullopt;
  return out;
}

bool appendGbk(std::string& out, std::string_view utf8) {
  const GbkTables& t = GbkTables::get();
  // Written in place: GBK is never longer than UTF-8 (2 bytes at most for 2 to 4).
  const std::size_t start = out.size();
  out.resize(start + utf8.size());
  char* o = out.data() + start;
  const auto* in = reinterpret_cast<const unsigned char*>(utf8.data());
  const std::size_t n = utf8.size();
  bool ok = true;
  for (std::size_t i = 0; i < n;) {
    const unsigned char b = in[i];
    if (b < 0x80) {
      *o++ = static_cast<char>(b);
      ++i;
      continue;
    }
    char32_t c = 0;
    // Three bytes, the Chinese characters: read here; anything else the careful way.
    if (b >= 0xE0 && b < 0xF0 && i + 2 < n && isContinuation(in[i + 1]) &&
        isContinuation(in[i + 2])) {
      c = (b & 0x0F) << 12 | (in[i + 1] & 0x3F) << 6 | (in[i + 2] & 0x3F);
      if (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFFFFFF;
      i += 3;
    } else {
      c = nextUtf8(utf8, i);
    }
    const std::uint32_t code = t.code(c);  // none for what GBK cannot hold (or a malformed text)
    if (code == 0) {
      ok = false;
      break;
    }
    if (code > 0xFF) *o++ = static_cast<char>(code >> 8);
    *o++ = static_cast<char>(code & 0xFF);
  }
  out.resize(static_cast<std::size_t>(o - out.data()));
  return ok;
}

std::optional<std::string> utf8ToGbk(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());  // never longer: 2 bytes at most for 2 to 4
  if (!appendGbk(out, utf8)) return std::nullopt;
  return out;
}

std::optional<long long> leadingNumber(std::string_view text, std::size_t* consumed) {
  if (consumed) *consumed = 0;
  auto digitAt = [&](std::size_t k) { return k < text.size() && text[k] >= '0' && text[k] <= '9'; };
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const std::size_t from = i;
  std::size_t digits = 0;
  long long wholeDigits = 0;
  bool leadingZeros = true;
  for (; digitAt(i); ++i, ++digits) {
    leadingZeros = leadingZeros && text[i] == '0';
    if (!leadingZeros) ++wholeDigits;
  }
  if (i < text.size() && text[i] == '.')
    for (++i; digitAt(i); ++i) ++digits;
  if (digits == 0) return std::nullopt;
  // An exponent counts only when digits follow it.
  long long exponent = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    bool down = false;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) down = text[j++] == '-';
    if (digitAt(j)) {
      for (; digitAt(j); ++j) exponent = std::min(exponent * 10 + (text[j] - '0'), 100000LL);
      if (down) exponent = -exponent;
      i = j;
    }
  }
  if (consumed) *consumed = i;
  // from_chars reads no sign of its own and wants a digit before a decimal point.
  const std::string number = "0" + std::string(text.substr(from, i - from));
  double magnitude = 0;
  const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), magnitude);
  if (ec == std::errc::result_out_of_range) {
    // Too large for a double, or so small that it is 0.
    magnitude = wholeDigits + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  } else if (ec != std::errc() || end != number.data() + number.size()) {
    return std::nullopt;
  }
  const double v = std::nearbyint(negative ? -magnitude : magnitude);  // halves to even
  if (v >= 9223372036854775807.0) return std::numeric_limits<long long>::max();
  if (v <= -9223372036854775808.0) return std::numeric_limits<long long>::min();
  return static_cast<long long>(v);
}

std::string num(long long v) {
  return std::to_string(v);
}

}  // namespace thl
