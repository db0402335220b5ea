// The game's one random generator: uniform in [0, 1), always started from the same seed so that
// every run replays the same sequence of draws.
#pragma once

#include <cstdint>

namespace thl {

class Random {
 public:
  double next();

 private:
  // splitmix64 state with a fixed seed.
  std::uint64_t state_ = 0x7475686F75616E67ULL;
};

}  // namespace thl
