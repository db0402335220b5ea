// A label's text built anew only when what it shows has changed: the screens write their labels
// five times a second, and what a label shows changes once a game minute or less.
#pragma once

#include <string>
#include <tuple>
#include <utility>

namespace thl {

template <typename... Shown>
class CachedText {
 public:
  // The text showing these values: `build` makes it when they differ from the last ones asked for.
  template <typename Build>
  const std::string& of(Build&& build, const Shown&... shown) {
    if (!built_ || shown_ != std::tie(shown...)) {
      built_ = true;
      shown_ = std::tie(shown...);
      text_ = std::forward<Build>(build)();
    }
    return text_;
  }

 private:
  std::tuple<Shown...> shown_;
  std::string text_;
  bool built_ = false;
};

}  // namespace thl
