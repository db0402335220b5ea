/*
 * Steps the state by a fixed odd constant, mixes the result, and scales its top 53 bits into [0,
 * 1).
 */
#include "platform/random.h"

namespace thl {

double Random::next() {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  z ^= z >> 31;
  return static_cast<double>(z >> 11) * 0x1.0p-53;  // 53 random bits, always below 1
}

}  // namespace thl
