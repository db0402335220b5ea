// The save's checksum: known answers of CRC-32 for short texts, taken eight bytes a step, and for
// long ones, folded 64 bytes a step; any split into pieces gives the answer of the whole.
#include "state/crc32.h"

#include <gtest/gtest.h>

#include <string>

namespace thl::test {
namespace {

// Bytes that differ from their neighbours: byte i is (7i + 3) mod 256.
std::string pattern(std::size_t n) {
  std::string s(n, '\0');
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 7 + 3) % 256);
  return s;
}

TEST(Crc32Test, KnownAnswers) {
  struct Case {
    std::string text;
    std::uint32_t crc;
  } cases[] = {
      {"", 0x00000000},
      {"a", 0xE8B7BE43},
      {"abc", 0x352441C2},
      {"123456789", 0xCBF43926},
      {"The quick brown fox jumps over the lazy dog", 0x414FA339},
      // From 64 bytes on, whole blocks of 16 are folded and the rest taken from the tables.
      {pattern(64), 0xCBD9ECF0},
      {pattern(79), 0xF8BDAEAC},
      {pattern(128), 0xBD5D2E01},
      {pattern(200), 0x0FF16903},
      {pattern(1000), 0x17BC2A46},
      {std::string(4096, '\0'), 0xC71C0011},
  };
  for (const Case& c : cases) EXPECT_EQ(crc32(c.text), c.crc) << c.text.size() << " bytes";
}

TEST(Crc32Test, PiecesGiveTheAnswerOfTheWhole) {
  const std::string text = pattern(200);
  for (std::size_t cut = 0; cut <= text.size(); ++cut) {
    const std::uint32_t first = crc32More(0xFFFFFFFFu, std::string_view(text).substr(0, cut));
    EXPECT_EQ(crc32More(first, std::string_view(text).substr(cut)) ^ 0xFFFFFFFFu, 0x0FF16903u)
        << "cut at " << cut;
  }
}

}  // namespace
}  // namespace thl::test
