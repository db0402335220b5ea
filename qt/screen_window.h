// The window of a loaded screen: a fixed client area of the screen's size, its background
// picture at the top-left and one widget per control.
#pragma once

#include <QMargins>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

#include "control_views.h"
#include "platform/screen.h"

namespace thl {

class QtHost;

// The window manager's frame around a window (none before the window has been shown).
QMargins frameMargins(const QWidget& window);

class ScreenWindow : public QWidget {
  Q_OBJECT

 public:
  ScreenWindow(QtHost& host, Screen& screen);
  ~ScreenWindow() override;

  // The screen, or null once it has been unloaded.
  Screen* screen() const { return screen_; }
  QtHost& host() const { return host_; }
  // The screen was unloaded: hide for good and never touch the screen or its controls again.
  void detach();

  // Shows the screen's own properties: caption, background, enabled, visible.
  void sync();
  void controlChanged(Control& control, Prop what);
  // Rows [first, end) of a list were written.
  void rowsChanged(Control& control, std::size_t first, std::size_t end);
  // The texts are drawn from now on: its widgets make them ready and it is painted again.
  void textsShown();
  // The screen was shown again while loaded: to the front, with the focus.
  void bringToFront();
  // The widget of a control of this screen, or null.
  QWidget* view(const Control& control) const;
  // Runs a core call for one of its widgets (an event of a control), if the screen is loaded.
  void dispatch(const std::function<void()>& call);
  // A picture file was decoded for this window: it stays decoded while the window is loaded.
  void pictureShown(const std::string& path) { pictures_.insert(path); }
  // Order in which windows were last shown.
  long long shownSerial() const { return shownSerial_; }
  // A tool window that opens beside the window before it (the console): no screen opens on it.
  bool opensBeside() const { return opensBeside_; }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void build();
  // Opens centred where the game's window before it was (or on the primary display), wholly
  // inside the available area of that display.
  void place();
  void hideAndRemember();

  QtHost& host_;
  Screen* screen_;
  std::unordered_map<const Control*, ControlView*> views_;
  std::string picturePath_;
  std::set<std::string> pictures_;  // every picture decoded for it
  QPixmap background_;
  qreal backgroundRatio_ = 1;  // the device pixel ratio background_ was decoded for
  bool backgroundDecoded_ = false;
  bool placed_ = false;
  const bool opensBeside_;
  long long shownSerial_ = 0;
};

}  // namespace thl
