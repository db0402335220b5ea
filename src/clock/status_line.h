// The status line of the camp, map and player screens: name, day and clock,
// e.g. "小明  生存第1天   时间：08:05".
#pragma once

#include <string>

#include "platform/cached_text.h"
#include "state/game_state.h"

namespace thl {

std::string StatusLine(const GameState& s);

// The status line as one screen shows it: asked for five times a second, built once a minute.
class StatusLineText {
 public:
  const std::string& of(const GameState& s) {
    return text_.of([&] { return StatusLine(s); }, s.PlayerName, s.Day, s.HourTens, s.HourUnits,
                    s.MinuteTens, s.MinuteUnits);
  }

 private:
  CachedText<std::string, long long, long long, long long, long long, long long> text_;
};

}  // namespace thl
