// A screen (a top-level window) with its named controls, timers and media players. Each game
// screen derives from it, declares its controls in its constructor and does its loading steps in
// load(). Screens are addressed by name through the Game.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/control.h"

namespace thl {

class Game;

// What closing the window with the window manager does: nothing, ask before ending the game
// (a game is running), end the program at once, or the screen's own handler.
enum class CloseAction { Ignore, AskToQuit, Quit, Handler };

class Screen : public std::enable_shared_from_this<Screen> {
 public:
  Screen(Game& game, std::string name, std::string caption, int clientWidth, int clientHeight);
  virtual ~Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  Game& game() const { return game_; }
  const std::string& name() const { return name_; }

  const std::string& caption() const { return caption_; }
  void setCaption(const std::string& c);
  int clientWidth() const { return width_; }  // twips
  int clientHeight() const { return height_; }
  const std::string& picture() const { return picture_; }  // background, full path
  void setPicture(const std::string& path);
  bool visible() const { return visible_; }
  void setVisible(bool v);
  bool enabled() const { return enabled_; }
  void setEnabled(bool e);

  // True from loading until unloading.
  bool loaded() const { return loaded_; }

  const std::vector<std::unique_ptr<Control>>& controls() const { return controls_; }
  const std::vector<std::unique_ptr<Timer>>& timers() const { return timers_; }
  const std::vector<std::unique_ptr<MediaPlayer>>& players() const { return players_; }
  Control* control(const std::string& name) const;  // null if there is none
  Timer* timer(const std::string& name) const;
  MediaPlayer* player(const std::string& name) const;

  // What the window manager's close button does; CloseAction::Handler calls closeRequested().
  virtual CloseAction closeAction() const { return CloseAction::Ignore; }
  virtual void closeRequested() {}
  // The control that has the keyboard focus when the window opens; null for the first that takes
  // it.
  virtual Control* initialFocus() const { return nullptr; }
  // Esc does what the window's close button does (a window the player closes to go back).
  virtual bool escapeCloses() const { return false; }
  // The button Esc presses instead (the settings, which pause the game); null for none.
  virtual Control* escapeButton() const { return nullptr; }
  // What a screen reader calls the window: its caption, unless the caption does not say it.
  virtual std::string accessibleName() const { return caption_; }
  // Where the window opens: over the window before it (a screen that takes its place), or beside
  // it (a tool window that the player uses together with the one that opened it).
  virtual bool opensBeside() const { return false; }

 protected:
  // The loading steps, run once each time the screen is loaded.
  virtual void load() {}

  Control& addLabel(const std::string& name, const std::string& caption, Rect r,
                    Control* parent = nullptr);
  Control& addButton(const std::string& name, const std::string& caption, Rect r,
                     Control* parent = nullptr);
  Control& addList(const std::string& name, Rect r, Control* parent = nullptr);
  Control& addTextBox(const std::string& name, const std::string& text, Rect r,
                      Control* parent = nullptr);
  Control& addFrame(const std::string& name, const std::string& caption, Rect r);
  Control& addImage(const std::string& name, Rect r, Control* parent = nullptr);
  Control& addShape(const std::string& name, Rect r, Control* parent = nullptr);
  Control& addCheckBox(const std::string& name, const std::string& caption, Rect r,
                       Control* parent = nullptr);
  Timer& addTimer(const std::string& name, int intervalMs, bool enabled);
  MediaPlayer& addPlayer(const std::string& name);

 private:
  friend class Game;
  Control& add(ControlKind kind, const std::string& name, const std::string& caption, Rect r,
               Control* parent);
  void attach();  // loaded: the host builds the window
  void detach();  // unloaded: timers stop, players close, the window goes

  Game& game_;
  std::string name_;
  std::string caption_;
  int width_;
  int height_;
  std::string picture_;
  bool visible_ = false;
  bool enabled_ = true;
  bool loaded_ = false;
  std::vector<std::unique_ptr<Control>> controls_;
  std::vector<std::unique_ptr<Timer>> timers_;
  std::vector<std::unique_ptr<MediaPlayer>> players_;
};

}  // namespace thl
