// The clock screen 时间: never seen, it carries the world's timers while a game runs. The game
// clock (one game minute every 5 s), the day, hunger and thirst falling, health lost and
// regained, the stay-up penalty, death, the looping background music, and the player for every
// sound effect.
#pragma once

#include <string>

#include "platform/screen.h"
#include "state/game_state.h"

namespace thl {

class ClockScreen : public Screen {
 public:
  explicit ClockScreen(Game& game);

  static constexpr const char* kName = "时间";
  static constexpr const char* kMusic = "\\date\\backmusic\\AllBGM.mp3";

  Timer& Timer1;            // 500 ms tick: clock, midnight, death
  Timer& Timer2;            // 4 s: hunger and thirst fall
  Timer& Timer3;            // 8 s: health lost to hunger and thirst
  Timer& Timer4;            // 10 s: health regained when well fed
  Timer& Timer5;            // 800 ms: the stay-up penalty
  Timer& Timer6;            // 5 s: restarts the background music when it has stopped
  MediaPlayer& MMControl1;  // background music
  MediaPlayer& MMControl2;  // sound effects

  int ticks() const { return ticks_; }

 protected:
  void load() override;

 private:
  void tick();
  void needsFall();
  void healthLoss();
  void healthGain();
  void stayUpPenalty();
  void loopMusic();

  Integer ticks_ = 0;
};

// Plays a sound effect (path as the game writes it, e.g. "\date\backmusic\fintask.mp3") on the
// clock's effects player, cutting off the one still playing. Nothing when sound is off.
void PlaySound(Game& game, const std::string& path);

}  // namespace thl
