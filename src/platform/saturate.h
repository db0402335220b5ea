// Game values are 16-bit (Integer) and 32-bit (Long) signed integers. They never wrap: every
// change goes through Saturating, and a result past the type's limit stops at the limit. Reading
// one gives the plain integer, so comparisons and texts work as with any number.
#pragma once

#include <concepts>
#include <cstdint>
#include <limits>

namespace thl {

template <class T>
class Saturating {
 public:
  using value_type = T;
  static constexpr T kMin = std::numeric_limits<T>::min();
  static constexpr T kMax = std::numeric_limits<T>::max();

  constexpr Saturating() = default;
  // Any integer, of any width or sign, stops at the limits.
  template <std::integral I>
  constexpr Saturating(I v) : v_(clamp(v)) {}  // NOLINT: implicit on purpose
  // A fraction must be rounded by the rule of its place first.
  template <std::floating_point F>
  Saturating(F) = delete;

  constexpr operator T() const { return v_; }  // NOLINT: reads as a plain number
  constexpr T value() const { return v_; }

  constexpr Saturating& operator+=(long long d) {
    long long r = 0;
    if (__builtin_add_overflow(static_cast<long long>(v_), d, &r)) r = d > 0 ? kMax : kMin;
    return *this = r;
  }
  constexpr Saturating& operator-=(long long d) {
    long long r = 0;
    if (__builtin_sub_overflow(static_cast<long long>(v_), d, &r)) r = d < 0 ? kMax : kMin;
    return *this = r;
  }
  constexpr Saturating& operator++() { return *this += 1; }
  constexpr Saturating& operator--() { return *this -= 1; }

 private:
  template <std::integral I>
  static constexpr T clamp(I v) {
    if constexpr (std::is_signed_v<I>) {
      if (static_cast<long long>(v) < kMin) return kMin;
      if (static_cast<long long>(v) > kMax) return kMax;
    } else {
      if (static_cast<unsigned long long>(v) > static_cast<unsigned long long>(kMax)) return kMax;
    }
    return static_cast<T>(v);
  }

  T v_ = 0;
};

using Integer = Saturating<std::int16_t>;  // a 16-bit game value
using Long = Saturating<std::int32_t>;     // a 32-bit game value

}  // namespace thl
