// Game values are 16-bit and 32-bit signed integers. Arithmetic on them never wraps: a result
// past the type's limit stops at the limit.
#pragma once

#include <cstdint>
#include <limits>

namespace thl {

template <class T>
constexpr T saturate(long long v) {
  if (v > std::numeric_limits<T>::max()) return std::numeric_limits<T>::max();
  if (v < std::numeric_limits<T>::min()) return std::numeric_limits<T>::min();
  return static_cast<T>(v);
}

constexpr std::int16_t sat16(long long v) {
  return saturate<std::int16_t>(v);
}
constexpr std::int32_t sat32(long long v) {
  return saturate<std::int32_t>(v);
}

// value += delta, stopping at the type's limits.
template <class T>
constexpr void addSat(T& value, long long delta) {
  value = saturate<T>(static_cast<long long>(value) + delta);
}

}  // namespace thl
