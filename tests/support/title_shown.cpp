#include "title_shown.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <utility>

#include "platform/game.h"
#include "qt_host.h"
#include "screen_window.h"

namespace thl {

namespace {

constexpr const char* kTitle = "登录";

// Watches every object of the application for the title window's first paint.
class TitleWatch : public QObject {
 public:
  std::function<void(QtHost&, QWidget*)> shown;

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Paint || !shown) return false;
    auto* window = qobject_cast<ScreenWindow*>(watched);
    if (window == nullptr || window->screen() == nullptr || window->screen()->name() != kTitle)
      return false;
    QCoreApplication::instance()->removeEventFilter(this);
    // Runs after this paint has been delivered.
    auto& host = dynamic_cast<QtHost&>(window->screen()->game().host());
    QTimer::singleShot(0, window,
                       [&host, window, f = std::exchange(shown, nullptr)] { f(host, window); });
    return false;
  }
};

TitleWatch& watch() {
  static TitleWatch* w = new TitleWatch;  // outlives every application the program makes
  return *w;
}

void watchApplication() {
  if (watch().shown) QCoreApplication::instance()->installEventFilter(&watch());
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(watchApplication)

void whenTitleShown(std::function<void(QtHost&, QWidget*)> shown) {
  watch().shown = std::move(shown);
  if (QCoreApplication::instance() == nullptr) return;
  QCoreApplication::instance()->removeEventFilter(&watch());
  watchApplication();
}

}  // namespace thl
