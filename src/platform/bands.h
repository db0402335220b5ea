// Bands: where one draw picks one of several outcomes, the outcomes are tested in a fixed order and
// the first whose upper bound is at least the draw wins. Bounds that move with luck are worked out
// wide, then brought into 32 and then 16 bits, stopping at the limits.
#pragma once

#include <initializer_list>

#include "platform/saturate.h"

namespace thl {

// The index of the first bound that is at least the draw; past the last bound, the number of
// bounds.
inline int ChooseBand(Integer draw, std::initializer_list<long long> bounds) {
  int i = 0;
  for (long long b : bounds) {
    if (Integer(Long(b).value()) >= draw) return i;
    ++i;
  }
  return i;
}

}  // namespace thl
