// The Qt 6 front end of the game: a real window per loaded screen, a widget per control, a QTimer
// per timer, modal boxes, and sound through SDL2_mixer.
//
// Handlers of the game may unload the very screen whose event they are handling, also from
// inside a modal box. Windows and timers that go away are therefore hidden and cut off from the
// game at once, and deleted (with deleteLater) only after the outermost handler has returned.
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/host.h"
#include "platform/random.h"
#include "screen_window.h"

class QTimer;
class QWidget;

namespace thl {

class AudioEngine;
class Control;
class Screen;
class Timer;

class QtHost : public QObject, public Host {
  Q_OBJECT

 public:
  QtHost();
  ~QtHost() override;

  // Host
  Answer messageBox(const std::string& text, const std::string& title, Buttons buttons) override;
  std::string inputBox(const std::string& prompt, const std::string& title,
                       const std::string& defaultText) override;
  void timerChanged(Timer& timer) override;
  void timerGone(Timer& timer) override;
  std::unique_ptr<MediaDevice> createMedia() override;
  void screenLoaded(Screen& screen) override;
  void screenUnloaded(Screen& screen) override;
  void screenChanged(Screen& screen) override;
  void controlChanged(Control& control, Prop what) override;
  void rowsChanged(Control& control, std::size_t first, std::size_t end) override;
  void raise(Screen& screen) override;
  double random() override;
  // Hides every window, stops every timer and sound, and ends the event loop (or runs the quit
  // action, when one is set). Afterwards no window shows, no timer runs and boxes answer at once.
  void quit() override;

  // What quit() does once everything is hidden and stopped; by default QCoreApplication::exit.
  void setQuitAction(std::function<void()> action) { quitAction_ = std::move(action); }
  bool quitRequested() const { return quitting_; }
  // When set, the program ends if for a second after a handler no window of the game is
  // visible, so that it never keeps running unseen; it says so on the standard error.
  void setQuitWhenNoWindow(bool on) { quitWhenNoWindow_ = on; }

  // The window of a loaded screen and the widget of a control (null when there is none).
  QWidget* window(const Screen& screen) const;
  QWidget* widget(const Control& control) const;
  // The QTimer of a game timer, or null.
  QTimer* qtimer(const Timer& timer) const;
  bool anyWindowVisible() const;
  // Brings the game to the front: every visible window in the order it was shown, then the box
  // that is open, if one is.
  void raiseFront();
  AudioEngine& audio() const { return *audio_; }

  // The player moves around with the keys: from now on every window marks where the keyboard's
  // focus is.
  bool keyboardCues() const { return keyboardCues_; }
  void useKeyboardCues();
  // Texts are not drawn until the first window's first frame is on the screen; then `beforeTexts`
  // runs (the rest of the font work) and every window draws its texts.
  void holdTextsUntilFirstFrame(std::function<void()> beforeTexts);
  bool textsHeld() const { return textsHeld_; }
  // A window has drawn its first frame: held texts are drawn at once, then the work that waited
  // for the first window (the icon) is done and sound may start.
  void firstFrameShown();
  // Work that need not delay the first frame (the window icon): done once, when the first window
  // has drawn its first frame, or before the first box shows if a box comes first.
  void whenFirstShown(std::function<void()> work);

  // Runs a call into the game (an event of a control or a timer).
  void run(const std::function<void()>& call);

  // Shows every change the windows collected so far.
  void flushViews();

  // Where a window that opens now is centred: the game window shown last that is still visible,
  // else the last one that was visible when it was hidden or unloaded; none for the very first.
  // A tool window beside another (the console) is never one: the screens open where the screen
  // before them was, whether the console was shown, moved or closed since. Its own area (without
  // the window manager's frame), and that frame when it had one.
  using Anchor = WindowAnchor;
  std::optional<Anchor> anchor() const;

 private:
  class Depth;
  void retire(QObject* object);
  void giveBackMemoryLater();
  void settle();
  QWidget* dialogParent() const;
  void firstShown();  // a window or a box is about to be seen: the work that waited for it
  // The player closed a window with the window manager or Esc.
  void closeRequested(ScreenWindow* window);
  // A visible window is being hidden or unloaded: the next window opens where it was.
  void windowGoing(const ScreenWindow* window);
  // A window has changes to show later (rows of a list): they are shown once, when the outermost
  // handler returns, before a box opens, or from the event loop for a change made outside any
  // handler.
  void flushLater(ScreenWindow& window);

  std::unordered_map<const Screen*, ScreenWindow*> windows_;
  // The screen whose list was written last, and its window.
  const Screen* rowsScreen_ = nullptr;
  ScreenWindow* rowsWindow_ = nullptr;
  std::unordered_map<const Timer*, QTimer*> timers_;
  std::vector<QPointer<QObject>> retired_;    // waiting for the outermost handler to return
  std::vector<QPointer<QObject>> graveyard_;  // deleteLater was called on these
  // Windows with changes waiting, each once.
  std::vector<QPointer<ScreenWindow>> unflushed_;
  bool flushPosted_ = false;
  std::optional<Anchor> lastGone_;
  int depth_ = 0;
  bool quitting_ = false;
  bool quitWhenNoWindow_ = false;
  bool checkPending_ = false;
  bool keyboardCues_ = false;
  bool windowWent_ = true;  // a window was hidden or unloaded since the last look
  bool textsHeld_ = false;
  bool trimPending_ = false;
  std::function<void()> beforeTexts_;
  std::function<void()> whenFirstShown_;
  std::function<void()> quitAction_;
  std::shared_ptr<AudioEngine> audio_;
  Random rng_;
};

}  // namespace thl
