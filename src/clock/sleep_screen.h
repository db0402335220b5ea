// The sleep screen 睡觉: the survivor sleeps for eight seconds while a line counts down to waking.
// At night every second of sleep moves the clock on to the next full hour. Going to sleep marks
// the day as slept and gives back a little health; waking offers the daily task again and goes
// back to the camp.
#pragma once

#include "platform/saturate.h"
#include "platform/screen.h"

namespace thl {

class SleepScreen : public Screen {
 public:
  explicit SleepScreen(Game& game);

  static constexpr const char* kName = "睡觉";
  static constexpr const char* kPicture = "/date/ui/sleep.jpg";  // the sleeping figure

  // Nobody wakes the sleeper: the window stays until the eight seconds are over.
  CloseAction closeAction() const override { return CloseAction::Ignore; }

  Control& Label1;  // countdown
  Timer& Timer1;    // one second of sleep

 protected:
  void load() override;

 private:
  void tick();

  Integer countdown_ = 8;
};

}  // namespace thl
