// The window of a loaded screen: a fixed client area of the screen's size, its background
// picture at the top-left and one widget per control.
#pragma once

#include <QMargins>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

#include "control_views.h"
#include "platform/screen.h"

namespace thl {

// The window manager's frame around a window (none before the window has been shown).
QMargins frameMargins(const QWidget& window);

// Where a window opens centred: the area of a window of the game (without the window manager's
// frame), and that frame when it had one.
struct WindowAnchor {
  QRect client;
  QMargins frame;
};
WindowAnchor anchorOf(const QWidget& window);

// It hears of the game through its host, which tells it what changed and what holds for every
// window (texts held, keyboard cues, the game ending), and announces what the player does with it
// by its signals.
class ScreenWindow : public QWidget, public ViewWindow {
  Q_OBJECT

 public:
  // Texts held: they wait for the first frame (textsShown() says when they are drawn).
  ScreenWindow(Screen& screen, bool textsHeld, bool keyboardCues);
  ~ScreenWindow() override;

  // The screen, or null once it has been unloaded.
  Screen* screen() const override { return screen_; }
  // The screen was unloaded: hide for good and never touch the screen or its controls again.
  void detach();
  // The game is ending: never shown again, and no event of its controls reaches the game.
  void endShowing();
  // The player moves around with the keys: it marks where the keyboard's focus is when shown.
  void useKeyboardCues() { keyboardCues_ = true; }

  // Shows the screen's own properties: caption, background, enabled, visible. The first time it
  // shows, it opens centred on the anchor (or on the primary display, without one).
  void sync(const std::optional<WindowAnchor>& anchor = std::nullopt);
  // Whether it has been placed on the screen (it has been shown once).
  bool placed() const { return placed_; }
  // A property of a control, or rows [first, end) of a list, changed. True when a view of this
  // window now waits to show it and none did before: the window's changes are to be shown later,
  // once, by showWaitingChanges().
  bool controlChanged(Control& control, Prop what);
  bool rowsChanged(Control& control, std::size_t first, std::size_t end);
  bool changesWaiting() const { return !waiting_.empty(); }
  void showWaitingChanges();
  // The texts are drawn from now on: its widgets make them ready and it is painted again.
  void textsShown();
  // The screen was shown again while loaded: to the front, with the focus.
  void bringToFront();
  // ViewWindow
  QWidget* view(const Control& control) const override;
  void dispatch(const std::function<void()>& call) override;
  void pictureShown(const std::string& path) override { pictures_.insert(path); }
  void keysUsed() override { emit keyboardUsed(); }

  // Order in which windows were last shown.
  long long shownSerial() const { return shownSerial_; }
  // A tool window that opens beside the window before it (the console): no screen opens on it.
  bool opensBeside() const { return opensBeside_; }

 signals:
  // The player moved the focus or pressed a control with the keys.
  void keyboardUsed();
  // An event of a control for the game to run (a click, a key, a row chosen).
  void eventRaised(const std::function<void()>& call);
  // The player closed the window with the window manager or Esc.
  void closeRequested(thl::ScreenWindow* window);
  // It is being hidden or unloaded while visible, or is about to be: the next window opens where
  // it was.
  void going(const thl::ScreenWindow* window);
  // It has drawn its first frame.
  void firstPainted();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void build();
  // Opens centred on the anchor (or on the primary display), wholly inside the available area of
  // that display.
  void place(const std::optional<WindowAnchor>& anchor);
  void hideAndRemember();
  bool noteWaiting(ControlView& view, bool wasWaiting);

  Screen* screen_;
  std::unordered_map<const Control*, ControlView*> views_;
  std::vector<ControlView*> waiting_;  // views with changes to show, each once
  std::string picturePath_;
  std::set<std::string> pictures_;  // every picture decoded for it
  QPixmap background_;
  qreal backgroundRatio_ = 1;  // the device pixel ratio background_ was decoded for
  bool backgroundDecoded_ = false;
  bool placed_ = false;
  bool textsHeld_;
  bool keyboardCues_;
  bool ending_ = false;
  const bool opensBeside_;
  long long shownSerial_ = 0;
};

}  // namespace thl
