/*
 * Computes the reflected CRC-32. crc32 starts the running value at all ones and inverts the
 * result. crc32More feeds runs of 64 bytes or more to crcFold when the processor supports PCLMUL
 * and SSE4.1, taking the largest multiple of 16 bytes. It handles what remains eight bytes a step
 * from eight tables, then one byte a step. The tables and the processor check are each computed
 * once, on first use, and are reused afterwards.
 */
#include "state/crc32.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif
#include <array>
#include <bit>
#include <cstddef>

namespace thl {

namespace {

#if defined(__x86_64__)
// CRC-32 of whole blocks of 16 bytes (at least 64) by carry-less multiplication, folding 64 bytes
// a step (the method of Intel's paper "Fast CRC Computation for Generic Polynomials Using PCLMULQDQ
// Instruction"); takes and gives the running value, before the final inversion.
__attribute__((target("pclmul,sse4.1"))) std::uint32_t crcFold(const unsigned char* buf,
                                                               std::size_t len, std::uint32_t crc) {
  // Multiplier pairs for the 64-byte folds, the 16-byte folds and the reduction to 32 bits, with
  // the polynomial pair for the final step. Each is loaded where its step begins.
  alignas(16) static const std::uint64_t k1k2[] = {0x0154442bd4, 0x01c6e41596};
  alignas(16) static const std::uint64_t k3k4[] = {0x01751997d0, 0x00ccaa009e};
  alignas(16) static const std::uint64_t k5k0[] = {0x0163cd6124, 0x0000000000};
  alignas(16) static const std::uint64_t poly[] = {0x01db710641, 0x01f7011641};
  __m128i x0, x1, x2, x3, x4, x5, x6, x7, x8, y5, y6, y7, y8;
  x1 = _mm_loadu_si128((const __m128i*)(buf + 0x00));
  x2 = _mm_loadu_si128((const __m128i*)(buf + 0x10));
  x3 = _mm_loadu_si128((const __m128i*)(buf + 0x20));
  x4 = _mm_loadu_si128((const __m128i*)(buf + 0x30));
  // The running value enters by XOR into the low 32 bits of the first block.
  x1 = _mm_xor_si128(x1, _mm_cvtsi32_si128(std::bit_cast<std::int32_t>(crc)));
  x0 = _mm_load_si128((const __m128i*)k1k2);
  // The first 64 bytes now sit in x1..x4.
  buf += 64;
  len -= 64;
  while (len >= 64) {
    // Each of the four accumulators is moved 64 bytes forward: its low and high halves are
    // multiplied by the two constants and XORed with the next block at its position.
    x5 = _mm_clmulepi64_si128(x1, x0, 0x00);
    x6 = _mm_clmulepi64_si128(x2, x0, 0x00);
    x7 = _mm_clmulepi64_si128(x3, x0, 0x00);
    x8 = _mm_clmulepi64_si128(x4, x0, 0x00);
    x1 = _mm_clmulepi64_si128(x1, x0, 0x11);
    x2 = _mm_clmulepi64_si128(x2, x0, 0x11);
    x3 = _mm_clmulepi64_si128(x3, x0, 0x11);
    x4 = _mm_clmulepi64_si128(x4, x0, 0x11);
    y5 = _mm_loadu_si128((const __m128i*)(buf + 0x00));
    y6 = _mm_loadu_si128((const __m128i*)(buf + 0x10));
    y7 = _mm_loadu_si128((const __m128i*)(buf + 0x20));
    y8 = _mm_loadu_si128((const __m128i*)(buf + 0x30));
    x1 = _mm_xor_si128(_mm_xor_si128(x1, x5), y5);
    x2 = _mm_xor_si128(_mm_xor_si128(x2, x6), y6);
    x3 = _mm_xor_si128(_mm_xor_si128(x3, x7), y7);
    x4 = _mm_xor_si128(_mm_xor_si128(x4, x8), y8);
    buf += 64;
    len -= 64;
  }
  // Folds the four accumulators into one, 16 bytes at a time, in input order.
  x0 = _mm_load_si128((const __m128i*)k3k4);
  x5 = _mm_clmulepi64_si128(x1, x0, 0x00);
  x1 = _mm_clmulepi64_si128(x1, x0, 0x11);
  x1 = _mm_xor_si128(_mm_xor_si128(x1, x2), x5);
  x5 = _mm_clmulepi64_si128(x1, x0, 0x00);
  x1 = _mm_clmulepi64_si128(x1, x0, 0x11);
  x1 = _mm_xor_si128(_mm_xor_si128(x1, x3), x5);
  x5 = _mm_clmulepi64_si128(x1, x0, 0x00);
  x1 = _mm_clmulepi64_si128(x1, x0, 0x11);
  x1 = _mm_xor_si128(_mm_xor_si128(x1, x4), x5);
  // Any whole 16-byte blocks past the last 64-byte group are folded into the single accumulator.
  while (len >= 16) {
    x2 = _mm_loadu_si128((const __m128i*)buf);
    x5 = _mm_clmulepi64_si128(x1, x0, 0x00);
    x1 = _mm_clmulepi64_si128(x1, x0, 0x11);
    x1 = _mm_xor_si128(_mm_xor_si128(x1, x2), x5);
    buf += 16;
    len -= 16;
  }
  // Reduces the 128-bit remainder to 64 bits and then to 32 bits, using the masks of x3 to keep
  // 32-bit lanes.
  x2 = _mm_clmulepi64_si128(x1, x0, 0x10);
  x3 = _mm_setr_epi32(~0, 0, ~0, 0);
  x1 = _mm_srli_si128(x1, 8);
  x1 = _mm_xor_si128(x1, x2);
  x0 = _mm_loadl_epi64((const __m128i*)k5k0);
  x2 = _mm_srli_si128(x1, 4);
  x1 = _mm_and_si128(x1, x3);
  x1 = _mm_clmulepi64_si128(x1, x0, 0x00);
  x1 = _mm_xor_si128(x1, x2);
  x0 = _mm_load_si128((const __m128i*)poly);
  x2 = _mm_and_si128(x1, x3);
  x2 = _mm_clmulepi64_si128(x2, x0, 0x10);
  x2 = _mm_and_si128(x2, x3);
  x2 = _mm_clmulepi64_si128(x2, x0, 0x00);
  x1 = _mm_xor_si128(x1, x2);
  // The checksum is the bits of the second lane, read as they are (no value is converted).
  return std::bit_cast<std::uint32_t>(_mm_extract_epi32(x1, 1));
}

bool canFold() {
  // The answer is cached in a static, so the processor is queried only once.
  static const bool can = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
  return can;
}
#endif

}  // namespace

// Eight bytes a step where blocks cannot be folded.
std::uint32_t crc32More(std::uint32_t c, std::string_view bytes) {
  // t[0] is the byte-wise table. Each t[k] is t[k-1] carried over one more zero byte, so one step
  // can look up eight bytes at once.
  static const auto table = [] {
    std::array<std::array<std::uint32_t, 256>, 8> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[0][i] = c;
    }
    for (std::uint32_t i = 0; i < 256; ++i)
      for (std::size_t k = 1; k < 8; ++k) t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
    return t;
  }();
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t n = bytes.size();
#if defined(__x86_64__)
  if (n >= 64 && canFold()) {
    // Rounds down to whole 16-byte blocks: 100 bytes fold 96, and 4 go to the byte loop.
    const std::size_t blocks = n & ~std::size_t{15};
    c = crcFold(p, blocks, c);
    p += blocks;
    n -= blocks;
  }
#endif
  for (; n >= 8; n -= 8, p += 8) {
    // The first four bytes are read little-endian and XORed with the running value. The last four
    // bytes index the tables directly.
    const std::uint32_t lo = c ^ (std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 |
                                  std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24);
    c = table[7][lo & 0xFF] ^ table[6][(lo >> 8) & 0xFF] ^ table[5][(lo >> 16) & 0xFF] ^
        table[4][lo >> 24] ^ table[3][p[4]] ^ table[2][p[5]] ^ table[1][p[6]] ^ table[0][p[7]];
  }
  // The last 0 to 7 bytes are taken one at a time.
  for (; n > 0; --n, ++p) c = table[0][(c ^ *p) & 0xFF] ^ (c >> 8);
  return c;
}

std::uint32_t crc32(std::string_view bytes) {
  // Starting from all ones and inverting at the end gives the standard CRC-32, the value
  // crc32More's callers must reproduce.
  return crc32More(0xFFFFFFFFu, bytes) ^ 0xFFFFFFFFu;
}

}  // namespace thl
