// Small summaries of repeated timings.
#pragma once

#include <algorithm>
#include <vector>

namespace thl::bench {

// The middle value (the upper one of the two middles for an even count).
inline double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace thl::bench
