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

// Watches every object of the application for the title window's first paint (with its texts, when
// `withTexts`).
class TitleWatch : public QObject {
 public:
  std::function<void(QtHost&, QWidget*)> shown;
  bool withTexts = false;

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Paint || !shown) return false;
    auto* window = qobject_cast<ScreenWindow*>(watched);
    if (window == nullptr || window->screen() == nullptr || window->screen()->name() != kTitle)
      return false;
    auto& host = dynamic_cast<QtHost&>(window->screen()->game().host());
    if (withTexts && host.textsHeld()) return false;
    QCoreApplication::instance()->removeEventFilter(this);
    // Runs after this paint has been delivered (its labels are painted in the same pass).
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

void watchTitle(std::function<void(QtHost&, QWidget*)> shown, bool withTexts) {
  watch().shown = std::move(shown);
  watch().withTexts = withTexts;
  if (QCoreApplication::instance() == nullptr) return;
  QCoreApplication::instance()->removeEventFilter(&watch());
  watchApplication();
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(watchApplication)

void whenTitleShown(std::function<void(QtHost&, QWidget*)> shown) {
  watchTitle(std::move(shown), false);
}

void whenTitleFinished(std::function<void(QtHost&, QWidget*)> finished) {
  watchTitle(std::move(finished), true);
}

}  // namespace thl
