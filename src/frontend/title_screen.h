// The title screen 登录: new game, load game, quit. Loading it ends any game still open, builds
// the catalogues and resets the state. It plays the title music, scrolls a welcome line and
// flickers the picture at the top; once a game is chosen a pair of eyes glows for 0.8 s and the
// game begins at the camp with the clock running.
#pragma once

#include "platform/screen.h"

namespace thl {

class TitleScreen : public Screen {
 public:
  explicit TitleScreen(Game& game);

  static constexpr const char* kName = "登录";
  static constexpr const char* kBackground = "\\date\\backpicture\\大背景.jpg";
  static constexpr const char* kDesignPicture = "/date/ui/title_design.jpg";
  static constexpr const char* kEyes = "/date/ui/eyes.jpg";
  static constexpr const char* kMusic = "\\date\\backmusic\\InBGM.mp3";

  // Nothing to lose yet: closing the window quits like 退出游戏.
  CloseAction closeAction() const override { return CloseAction::Quit; }
  // Enter starts a new game.
  Control* initialFocus() const override { return &Label1; }

  Control& Label1;  // 开始游戏
  Control& Label2;  // 载入游戏
  Control& Label3;  // 退出游戏
  Control& Label5;  // the scrolling welcome line
  Control& Image1;  // the eyes: the hidden bonus
  Control& Image2;  // the flicker area
  MediaPlayer& MMControl1;
  Timer& Timer1;  // flicker
  Timer& Timer2;  // starts the game 0.8 s after it was chosen
  Timer& Timer3;  // scrolls the welcome line
  Timer& Timer4;  // restarts the title music

 protected:
  void load() override;

 private:
  void newGame();
  void loadGame();
  void bonus();
  void flicker();
  void startGame();
  void scroll();
  void restartMusic();
  // The menu is disabled, the eyes show and the game starts 0.8 s later.
  void beginStarting(bool bonusAllowed);
};

}  // namespace thl
