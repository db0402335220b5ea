// The window of a loaded screen: a fixed client area of the screen's size, its background
// picture at the top-left and one widget per control.
#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "control_views.h"
#include "platform/screen.h"

namespace thl {

class QtHost;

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
  // The widget of a control of this screen, or null.
  QWidget* view(const Control& control) const;
  // Runs a core call for one of its widgets (an event of a control), if the screen is loaded.
  void dispatch(const std::function<void()>& call);
  // Order in which windows were last shown.
  long long shownSerial() const { return shownSerial_; }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void build();

  QtHost& host_;
  Screen* screen_;
  std::unordered_map<const Control*, ControlView*> views_;
  std::string picturePath_;
  QPixmap background_;
  bool backgroundDecoded_ = false;
  bool placed_ = false;
  long long shownSerial_ = 0;
};

}  // namespace thl
