// GBK, the encoding of every file of the game, on three views of one input:
//   the bytes as a text: GBK either refuses it or holds it, and then gives back the same text;
//   the bytes as GBK: when they are a GBK text, that text encodes to the same bytes again;
//   the bytes three at a time as characters from anywhere in Unicode: as the first view. Here
//   every character of Unicode is as likely, which random bytes as UTF-8 are far from.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_util.h"
#include "platform/text.h"

namespace {

using thl::fuzz::fail;
using thl::fuzz::shown;

// The tag characters U+E0000 to U+E007F in UTF-8: F3 A0 80 80 to F3 A0 81 BF.
bool holdsTagCharacter(std::string_view text) {
  return text.find("\xf3\xa0\x80") != std::string_view::npos ||
         text.find("\xf3\xa0\x81") != std::string_view::npos;
}

void textThroughGbk(std::string_view text) {
  const auto gbk = thl::utf8ToGbk(text);
  if (!gbk) return;
  const auto back = thl::gbkToUtf8(*gbk);
  if ((!back || *back != text) && !(holdsTagCharacter(text) && thl::fuzz::known("gbk-drops-tags")))
    fail("the text " + shown(text) + " encodes to GBK " + shown(*gbk) + " which decodes to " +
         (back ? shown(*back) : std::string("nothing")));
}

void gbkThroughText(std::string_view gbk) {
  const auto text = thl::gbkToUtf8(gbk);
  if (!text) return;
  const auto back = thl::utf8ToGbk(*text);
  if (!back || *back != gbk)
    fail("GBK " + shown(gbk) + " decodes to " + shown(*text) + " which encodes to " +
         (back ? shown(*back) : std::string("nothing")));
}

void appendUtf8(std::string& out, std::uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  textThroughGbk(bytes);
  gbkThroughText(bytes);

  std::string text;
  for (std::size_t i = 0; i + 3 <= size; i += 3) {
    const std::uint32_t c =
        ((std::uint32_t{data[i]} << 16) | (std::uint32_t{data[i + 1]} << 8) | data[i + 2]) %
        0x110000;
    if (c < 0xD800 || c > 0xDFFF) appendUtf8(text, c);  // surrogates are no characters
  }
  textThroughGbk(text);
  return 0;
}
