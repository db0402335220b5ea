#include "qt_host.h"

#include <malloc.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmapCache>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <utility>

#include "accessible.h"
#include "control_views.h"
#include "platform/game.h"
#include "platform/screen.h"
#include "screen_window.h"
#include "sdl_audio.h"

namespace thl {

// Counts the calls into the game in progress; when the outermost returns, the host settles.
class QtHost::Depth {
 public:
  explicit Depth(QtHost& host) : host_(host) { ++host_.depth_; }
  ~Depth() {
    if (--host_.depth_ == 0) host_.settle();
  }
  Depth(const Depth&) = delete;
  Depth& operator=(const Depth&) = delete;

 private:
  QtHost& host_;
};

namespace {

// Boxes have a title bar with a close button only: nothing to maximise or minimise.
constexpr Qt::WindowFlags kBoxFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
// Narrower boxes get their title cut short by the window manager ("…" for "提示").
constexpr int kBoxMinWidth = 260;

// Wide enough for the title in a window manager's title bar (a larger, bold face), with room for
// its icon and close button beside it.
int boxWidth(const QString& title) {
  QFont font = QApplication::font();
  font.setPointSizeF(12);
  font.setBold(true);
  return std::max(kBoxMinWidth, QFontMetrics(font).horizontalAdvance(title) + 120);
}

}  // namespace

QtHost::QtHost() : audio_(AudioEngine::acquire()) {
  static const bool accessible = (installGameAccessibility(), true);  // before the first window
  (void)accessible;
  // Some screens switch between a few pictures many times a second: keep them all decoded.
  if (QPixmapCache::cacheLimit() < 64 * 1024) QPixmapCache::setCacheLimit(64 * 1024);
}

QtHost::~QtHost() {
  for (auto& [screen, window] : windows_) {
    window->detach();
    delete window;
  }
  windows_.clear();
  for (auto& [timer, qtimer] : timers_) delete qtimer;
  timers_.clear();
  for (auto& o : retired_) delete o.data();
  for (auto& o : graveyard_) delete o.data();
}

void QtHost::run(const std::function<void()>& call) {
  Depth depth(*this);
  call();
}

void QtHost::retire(QObject* object) {
  if (depth_ == 0) {
    object->deleteLater();
    graveyard_.emplace_back(object);
  } else {
    retired_.emplace_back(object);
  }
}

void QtHost::settle() {
  flushViews();
  for (auto& o : retired_) {
    if (o) {
      o->deleteLater();
      graveyard_.push_back(o);
    }
  }
  retired_.clear();
  std::erase_if(graveyard_, [](const QPointer<QObject>& o) { return o.isNull(); });
  // Only a window that was hidden or unloaded can leave the game with none.
  if (quitWhenNoWindow_ && !quitting_ && !checkPending_ && std::exchange(windowWent_, false) &&
      !anyWindowVisible()) {
    checkPending_ = true;
    QTimer::singleShot(1000, this, [this] {
      checkPending_ = false;
      if (depth_ == 0 && !quitting_ && !anyWindowVisible()) {
        std::fprintf(stderr, "tuohuanglu: no window of the game is left visible; quitting\n");
        quit();
      }
    });
  }
}

void QtHost::useKeyboardCues() {
  if (std::exchange(keyboardCues_, true)) return;
  for (auto& [screen, window] : windows_) window->useKeyboardCues();
}

void QtHost::holdTextsUntilFirstFrame(std::function<void()> beforeTexts) {
  textsHeld_ = true;
  beforeTexts_ = std::move(beforeTexts);
}

void QtHost::whenFirstShown(std::function<void()> work) {
  whenFirstShown_ = std::move(work);
}

void QtHost::firstShown() {
  if (whenFirstShown_) std::exchange(whenFirstShown_, nullptr)();
}

void QtHost::firstFrameShown() {
  const auto rest = [this] {
    firstShown();
    audio_->begin();
  };
  if (!textsHeld_) {
    rest();
    return;
  }
  if (beforeTexts_) std::exchange(beforeTexts_, nullptr)();
  textsHeld_ = false;
  for (auto& [screen, window] : windows_) window->textsShown();
  // The texts come first: the icon is handed over and the sound starts once the player has the
  // finished window.
  QMetaObject::invokeMethod(this, rest, Qt::QueuedConnection);
}

void QtHost::flushLater(ScreenWindow& window) {
  unflushed_.emplace_back(&window);
  if (depth_ > 0 || flushPosted_) return;  // a handler runs: shown when it returns
  flushPosted_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        flushPosted_ = false;
        flushViews();
      },
      Qt::QueuedConnection);
}

void QtHost::flushViews() {
  const auto windows = std::move(unflushed_);
  unflushed_.clear();
  for (const QPointer<ScreenWindow>& window : windows)
    if (window) window->showWaitingChanges();
}

Answer QtHost::messageBox(const std::string& text, const std::string& title, Buttons buttons) {
  const Answer dismissed = buttons == Buttons::Ok ? Answer::Ok : Answer::No;
  if (quitting_) return dismissed;
  Depth depth(*this);
  firstShown();
  flushViews();  // the windows behind the box show what the handler wrote so far
  const QString shown = shownText(text);
  QMessageBox box(dialogParent());
  box.setWindowFlags(kBoxFlags);
  box.setWindowTitle(shownText(title));
  box.setIcon(QMessageBox::NoIcon);
  box.setTextFormat(Qt::PlainText);
  box.setText(shown);
  box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  QPushButton* yes = nullptr;
  QPushButton* no = nullptr;
  if (buttons == Buttons::Ok) {
    QPushButton* ok = box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
  } else {
    yes = box.addButton(QStringLiteral("是"), QMessageBox::YesRole);
    no = box.addButton(QStringLiteral("否"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
  }
  // Ctrl+C copies the selected part of the text, or all of it.
  auto* copy = new QShortcut(QKeySequence::Copy, &box);
  connect(copy, &QShortcut::activated, &box, [&box, shown] {
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    const bool part = label != nullptr && label->hasSelectedText();
    QGuiApplication::clipboard()->setText(part ? label->selectedText() : shown);
  });
  // The box sizes itself to its layout when shown: an empty item across the button row makes
  // the layout at least that wide.
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
    const QMargins m = grid->contentsMargins();
    grid->addItem(new QSpacerItem(boxWidth(box.windowTitle()) - m.left() - m.right(), 0,
                                  QSizePolicy::Fixed, QSizePolicy::Minimum),
                  grid->rowCount() - 1, 0, 1, grid->columnCount());
  }
  box.exec();
  if (buttons == Buttons::Ok || quitting_) return dismissed;
  return box.clickedButton() == yes && yes != nullptr ? Answer::Yes : Answer::No;
}

std::string QtHost::inputBox(const std::string& prompt, const std::string& title,
                             const std::string& defaultText) {
  if (quitting_) return {};
  Depth depth(*this);
  firstShown();
  flushViews();
  QInputDialog dialog(dialogParent(), kBoxFlags);
  dialog.setInputMode(QInputDialog::TextInput);
  dialog.setWindowTitle(shownText(title));
  dialog.setLabelText(shownText(prompt));
  dialog.setTextValue(QString::fromStdString(defaultText));
  dialog.setOkButtonText(QStringLiteral("确定"));
  dialog.setCancelButtonText(QStringLiteral("取消"));
  // Its layout decides its size, fixed like a message box's (a resizable box gets a window
  // manager's resize handle under its buttons): the text field takes the width.
  QLayout* layout = dialog.layout();
  auto* edit = dialog.findChild<QLineEdit*>();
  if (layout != nullptr && edit != nullptr) {
    const QMargins m = layout->contentsMargins();
    edit->setMinimumWidth(boxWidth(dialog.windowTitle()) - m.left() - m.right());
    layout->setSizeConstraint(QLayout::SetFixedSize);
  }
  if (dialog.exec() != QDialog::Accepted || quitting_) return {};
  return dialog.textValue().toStdString();
}

void QtHost::timerChanged(Timer& timer) {
  QTimer*& q = timers_[&timer];
  if (q == nullptr) {
    q = new QTimer(this);
    // Every timer of the game fires on its millisecond: a battle lasts its seconds, and timers
    // that fall due together (the clock's 4 s and 8 s rounds) fire in the order they were
    // started.
    q->setTimerType(Qt::PreciseTimer);
    Timer* t = &timer;
    connect(q, &QTimer::timeout, this, [this, t] {
      if (!quitting_) run([t] { t->fire(); });
    });
  }
  if (timer.running() && !quitting_)
    q->start(timer.interval());
  else
    q->stop();
}

void QtHost::timerGone(Timer& timer) {
  auto it = timers_.find(&timer);
  if (it == timers_.end()) return;
  QTimer* q = it->second;
  timers_.erase(it);
  q->stop();
  q->disconnect(this);
  retire(q);
}

std::unique_ptr<MediaDevice> QtHost::createMedia() {
  return audio_->createDevice();
}

void QtHost::giveBackMemoryLater() {
  if (trimPending_) return;
  trimPending_ = true;
  // A screen that came or went leaves freed memory (its rows, a loaded game's texts) that the
  // allocator keeps unless asked: handed back to the system once things have settled.
  QTimer::singleShot(1000, this, [this] {
    trimPending_ = false;
    malloc_trim(0);
  });
}

void QtHost::screenLoaded(Screen& screen) {
  giveBackMemoryLater();
  auto* window = new ScreenWindow(screen, textsHeld_, keyboardCues_);
  windows_[&screen] = window;
  connect(window, &ScreenWindow::keyboardUsed, this, &QtHost::useKeyboardCues);
  connect(window, &ScreenWindow::eventRaised, this, &QtHost::run);
  connect(window, &ScreenWindow::closeRequested, this, &QtHost::closeRequested);
  connect(window, &ScreenWindow::going, this, &QtHost::windowGoing);
  // After the paint has been delivered.
  connect(window, &ScreenWindow::firstPainted, this, &QtHost::firstFrameShown,
          Qt::QueuedConnection);
  if (quitting_) window->endShowing();
  if (window->changesWaiting()) flushLater(*window);
  window->sync(anchor());
}

void QtHost::screenUnloaded(Screen& screen) {
  giveBackMemoryLater();
  auto it = windows_.find(&screen);
  if (it == windows_.end()) return;
  ScreenWindow* window = it->second;
  windows_.erase(it);
  if (rowsScreen_ == &screen) rowsScreen_ = nullptr;
  window->detach();
  retire(window);
}

void QtHost::screenChanged(Screen& screen) {
  auto it = windows_.find(&screen);
  if (it == windows_.end()) return;
  ScreenWindow* window = it->second;
  window->sync(window->placed() ? std::nullopt : anchor());
}

void QtHost::controlChanged(Control& control, Prop what) {
  auto it = windows_.find(&control.screen());
  if (it != windows_.end() && it->second->controlChanged(control, what)) flushLater(*it->second);
}

void QtHost::rowsChanged(Control& control, std::size_t first, std::size_t end) {
  // A list is written row after row: its window is looked up once for the run.
  if (rowsScreen_ != &control.screen()) {
    auto it = windows_.find(&control.screen());
    if (it == windows_.end()) return;
    rowsScreen_ = &control.screen();
    rowsWindow_ = it->second;
  }
  if (rowsWindow_->rowsChanged(control, first, end)) flushLater(*rowsWindow_);
}

void QtHost::raise(Screen& screen) {
  auto it = windows_.find(&screen);
  if (it != windows_.end()) it->second->bringToFront();
}

double QtHost::random() {
  return rng_.next();
}

void QtHost::quit() {
  if (quitting_) return;
  quitting_ = true;
  for (auto& [screen, window] : windows_) window->endShowing();
  // Open boxes too: their event loops end with them.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible()) w->hide();
  for (auto& [timer, qtimer] : timers_) qtimer->stop();
  audio_->silence();
  if (quitAction_) {
    quitAction_();
  } else {
    QCoreApplication::exit(0);
  }
}

QWidget* QtHost::window(const Screen& screen) const {
  auto it = windows_.find(&screen);
  return it == windows_.end() ? nullptr : it->second;
}

QWidget* QtHost::widget(const Control& control) const {
  auto it = windows_.find(&control.screen());
  return it == windows_.end() ? nullptr : it->second->view(control);
}

QTimer* QtHost::qtimer(const Timer& timer) const {
  auto it = timers_.find(&timer);
  return it == timers_.end() ? nullptr : it->second;
}

bool QtHost::anyWindowVisible() const {
  for (const auto& [screen, window] : windows_)
    if (window->isVisible()) return true;
  return false;
}

void QtHost::raiseFront() {
  std::vector<ScreenWindow*> shown;
  for (const auto& [screen, window] : windows_)
    if (window->isVisible()) shown.push_back(window);
  std::sort(shown.begin(), shown.end(), [](const ScreenWindow* a, const ScreenWindow* b) {
    return a->shownSerial() < b->shownSerial();
  });
  for (ScreenWindow* window : shown) {
    // A window the player minimised comes back too.
    if (window->isMinimized())
      window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window->bringToFront();
  }
  if (QWidget* box = QApplication::activeModalWidget()) {
    box->raise();
    box->activateWindow();
  }
}

std::optional<QtHost::Anchor> QtHost::anchor() const {
  const ScreenWindow* last = nullptr;
  for (const auto& [screen, window] : windows_) {
    if (window->isVisible() && !window->opensBeside() &&
        (last == nullptr || window->shownSerial() > last->shownSerial()))
      last = window;
  }
  if (last != nullptr) return anchorOf(*last);
  return lastGone_;
}

void QtHost::windowGoing(const ScreenWindow* window) {
  windowWent_ = true;
  if (window->isVisible() && !window->opensBeside()) lastGone_ = anchorOf(*window);
}

void QtHost::closeRequested(ScreenWindow* window) {
  Screen* screen = window->screen();
  if (screen == nullptr || quitting_) return;
  auto keep = screen->shared_from_this();
  switch (screen->closeAction()) {
    case CloseAction::AskToQuit:
      if (messageBox("确定要退出游戏吗？未保存的进度将会丢失。", "提示", Buttons::YesNo) ==
          Answer::Yes)
        quit();
      break;
    case CloseAction::Quit:
      quit();
      break;
    case CloseAction::Handler:
      run([screen] { screen->game().runHandler(*screen, [screen] { screen->closeRequested(); }); });
      break;
    case CloseAction::Ignore:
      break;
  }
}

QWidget* QtHost::dialogParent() const {
  QWidget* active = QApplication::activeWindow();
  ScreenWindow* best = nullptr;
  for (const auto& [screen, window] : windows_) {
    if (!window->isVisible() || !window->isEnabled()) continue;
    if (window == active) return window;
    if (best == nullptr || window->shownSerial() > best->shownSerial()) best = window;
  }
  return best;
}

}  // namespace thl
