/*
 * Joins the name, the day and the four clock digits, each printed separately, into one line.
 */
#include "clock/status_line.h"

#include "platform/text.h"

namespace thl {

std::string StatusLine(const GameState& s) {
  return s.PlayerName + "  生存第" + num(s.Day) + "天   时间：" + num(s.HourTens) +
         num(s.HourUnits) + ":" + num(s.MinuteTens) + num(s.MinuteUnits);
}

}  // namespace thl
