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

// The status line of the camp, map and player screens: name, day and clock,
// e.g. "小明  生存第1天   时间：08:05".
std::string StatusLine(const GameState& s);

// The status line of one screen, built anew only when something it shows has changed: it is
// asked for five times a second and changes once a game minute.
class StatusLineCache {
 public:
  const std::string& line(const GameState& s);
  // Builds the line anew if what it shows has changed; true when it did.
  bool refresh(const GameState& s);
  const std::string& text() const { return line_; }

 private:
  std::string name_, line_;
  long long day_ = 0, hourTens_ = 0, hourUnits_ = 0, minuteTens_ = 0, minuteUnits_ = 0;
  bool built_ = false;
};

}  // namespace thl
