// Text helpers: the game keeps texts in UTF-8; files are GBK. Lengths count characters, not
// bytes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace thl {

// Number of characters (code points) in a UTF-8 text.
std::size_t charCount(std::string_view utf8);
bool validUtf8(std::string_view text);

// GBK (code page 936) to UTF-8 and back; nothing when the text cannot be converted. A character
// that would not come back from GBK unchanged (one GBK has no code for, or one the converter would
// quietly drop) cannot be converted.
std::optional<std::string> gbkToUtf8(std::string_view gbk);
// The same into `out` (its old content replaced); false, with `out` unspecified, on text that is
// not GBK.
bool gbkToUtf8(std::string_view gbk, std::string& out);
std::optional<std::string> utf8ToGbk(std::string_view utf8);
// Appends the GBK bytes of a text to out; false (out then holds part of it) when it cannot.
bool appendGbk(std::string& out, std::string_view utf8);

// The number a typed text starts with: blanks are skipped, then the longest number at the start
// (sign, digits, decimal point, exponent) is taken and brought to the nearest whole number, halves
// to the even neighbour: "12abc" 12, "2.5" 2, "3.5" 4, " 7" 7. Nothing when the text does not
// start with a number. A number past the range of long long stops at its limit. consumed, when
// given, receives the bytes taken by the blanks and the number.
std::optional<long long> leadingNumber(std::string_view text, std::size_t* consumed = nullptr);

// Plain decimal, a leading "-" when negative.
std::string num(long long v);

inline constexpr const char* CRLF = "\r\n";

}  // namespace thl
