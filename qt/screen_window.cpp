#include "screen_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>

namespace thl {

namespace {

// The order in which the game's windows were shown or brought to the front.
long long nextSerial() {
  static long long last = 0;
  return ++last;
}

}  // namespace

QMargins frameMargins(const QWidget& window) {
  const QRect inner = window.geometry(), outer = window.frameGeometry();
  return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
          outer.bottom() - inner.bottom()};
}

WindowAnchor anchorOf(const QWidget& window) {
  return {window.geometry(), frameMargins(window)};
}

ScreenWindow::ScreenWindow(Screen& screen, bool textsHeld, bool keyboardCues)
    : QWidget(nullptr, Qt::Window),
      screen_(&screen),
      textsHeld_(textsHeld),
      keyboardCues_(keyboardCues),
      opensBeside_(screen.opensBeside()) {
  setAttribute(Qt::WA_OpaquePaintEvent);  // paintEvent covers every pixel
  setAttribute(Qt::WA_QuitOnClose, false);
  setAccessibleName(QString::fromStdString(screen.accessibleName()));
  build();
}

ScreenWindow::~ScreenWindow() {
  // The widgets go first, while this window still says that its screen is gone.
  screen_ = nullptr;
  views_.clear();
  qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

void ScreenWindow::build() {
  Screen& s = *screen_;
  setFixedSize(pixels(s.clientWidth()), pixels(s.clientHeight()));
  std::vector<ControlView*> order;
  for (const auto& c : s.controls()) {
    QWidget* parent = this;
    if (c->parent() != nullptr) {
      auto it = views_.find(c->parent());
      if (it != views_.end()) parent = it->second->widget();
    }
    ControlView* v = createView(*this, *c, parent);
    if (textsHeld_) v->holdTexts();
    views_[c.get()] = v;
    order.push_back(v);
  }
  // Later controls lie above earlier ones; buttons, lists, text boxes, frames and check boxes
  // above every label, image and shape.
  for (ControlView* v : order)
    if (v->drawnAbove()) v->widget()->raise();
  for (ControlView* v : order) {
    v->applyAll();
    noteWaiting(*v, false);
  }
}

void ScreenWindow::detach() {
  hideAndRemember();
  // Its pictures need not stay decoded once it is gone: shown again, it decodes them anew.
  for (const std::string& path : pictures_) forgetPicture(path, devicePixelRatioF());
  pictures_.clear();
  screen_ = nullptr;
  views_.clear();
  waiting_.clear();
}

void ScreenWindow::endShowing() {
  ending_ = true;
  hide();
}

void ScreenWindow::sync(const std::optional<WindowAnchor>& anchor) {
  if (screen_ == nullptr) return;
  const Screen& s = *screen_;
  const QString title = QString::fromStdString(s.caption());
  if (windowTitle() != title) setWindowTitle(title);
  if (s.picture() != picturePath_) {
    picturePath_ = s.picture();
    background_ = QPixmap();
    backgroundDecoded_ = false;
    update();
  }
  if (isEnabled() != s.enabled()) setEnabled(s.enabled());
  const bool show = s.visible() && !ending_;
  if (show == isVisible()) return;
  if (!show) {
    hideAndRemember();
    return;
  }
  if (!placed_) {
    placed_ = true;
    place(anchor);
  }
  shownSerial_ = nextSerial();
  // A player who moves around with the keys sees the focus marked in the new window at once.
  const QWidget* active = QApplication::activeWindow();
  if (active != nullptr && active->testAttribute(Qt::WA_KeyboardFocusChange)) {
    keyboardCues_ = true;
    emit keyboardUsed();
  }
  QWidget::show();  // which clears the window's keyboard cues
  if (keyboardCues_) setAttribute(Qt::WA_KeyboardFocusChange);
  QWidget::raise();
  activateWindow();
  if (const Control* first = s.initialFocus())
    if (QWidget* w = view(*first)) w->setFocus(Qt::OtherFocusReason);
}

void ScreenWindow::hideAndRemember() {
  if (testAttribute(Qt::WA_KeyboardFocusChange)) emit keyboardUsed();
  emit going(this);
  hide();
}

void ScreenWindow::place(const std::optional<WindowAnchor>& anchor) {
  QScreen* display = anchor ? QGuiApplication::screenAt(anchor->client.center()) : nullptr;
  if (display == nullptr) display = QGuiApplication::primaryScreen();
  if (display == nullptr) return;
  const QRect area = display->availableGeometry();
  // The window's own area is placed, never its frame: whatever the window manager adds around
  // it, a window of the same size lands exactly where the one before it was, and another size
  // keeps its centre. The frame (its own once it has one, else that of the window before) only
  // keeps the whole window on the display.
  QMargins frame = frameMargins(*this);
  if (frame.isNull() && anchor) frame = anchor->frame;
  QRect client(QPoint(0, 0), size());
  client.moveCenter(anchor ? anchor->client.center() : area.center());
  if (anchor && opensBeside_) {
    // To the right of the window before, or to its left when only the left has room: never over
    // it while one side has room, else on the side with the more.
    constexpr int kGap = 8;
    const QRect before = anchor->client.marginsAdded(anchor->frame);
    const int outerWidth = frame.left() + client.width() + frame.right();
    const int rightRoom = area.right() - before.right() - kGap;
    const int leftRoom = before.left() - kGap - area.left();
    client.moveTop(before.top() + frame.top());
    if (rightRoom >= outerWidth || rightRoom >= leftRoom)
      client.moveLeft(before.right() + kGap + 1 + frame.left());
    else
      client.moveRight(before.left() - kGap - 1 - frame.right());
  }
  // Inside the area; a window larger than the area keeps its top-left corner on it.
  const QRect outer = client.marginsAdded(frame);
  const int left = std::min(outer.left(), area.left() + area.width() - outer.width());
  const int top = std::min(outer.top(), area.top() + area.height() - outer.height());
  client.moveTopLeft(
      QPoint(std::max(left, area.left()) + frame.left(), std::max(top, area.top()) + frame.top()));
  setGeometry(client);
}

void ScreenWindow::bringToFront() {
  if (screen_ == nullptr || !isVisible()) return;
  shownSerial_ = nextSerial();
  QWidget::raise();
  activateWindow();
}

bool ScreenWindow::controlChanged(Control& control, Prop what) {
  auto it = views_.find(&control);
  if (it == views_.end()) return false;
  ControlView& v = *it->second;
  const bool was = v.waiting();
  v.apply(what);
  return noteWaiting(v, was);
}

bool ScreenWindow::rowsChanged(Control& control, std::size_t first, std::size_t end) {
  auto it = views_.find(&control);
  if (it == views_.end()) return false;
  ControlView& v = *it->second;
  const bool was = v.waiting();
  v.applyRowsWritten(first, end);
  return noteWaiting(v, was);
}

bool ScreenWindow::noteWaiting(ControlView& view, bool wasWaiting) {
  if (wasWaiting || !view.waiting()) return false;
  waiting_.push_back(&view);
  return waiting_.size() == 1;
}

void ScreenWindow::showWaitingChanges() {
  const auto views = std::move(waiting_);
  waiting_.clear();
  for (ControlView* v : views) v->flush();
}

void ScreenWindow::textsShown() {
  for (const auto& [control, view] : views_) view->showTexts();
  // Drawn now, while the player waits for the words, before any later work of the loop.
  if (isVisible())
    repaint();
  else
    update();
}

QWidget* ScreenWindow::view(const Control& control) const {
  auto it = views_.find(&control);
  return it == views_.end() ? nullptr : it->second->widget();
}

void ScreenWindow::dispatch(const std::function<void()>& call) {
  if (screen_ == nullptr || ending_) return;
  emit eventRaised(call);
}

void ScreenWindow::paintEvent(QPaintEvent* e) {
  if (!backgroundDecoded_) {
    backgroundDecoded_ = true;
    backgroundRatio_ = devicePixelRatioF();
    background_ = loadPicture(picturePath_, backgroundRatio_);
    pictureShown(picturePath_);
    // The first window is being drawn: sound and texts can start now without delaying it.
    emit firstPainted();
  } else if (backgroundRatio_ != devicePixelRatioF()) {
    // Moved to a monitor of another scale: the picture for its pixels.
    backgroundRatio_ = devicePixelRatioF();
    background_ = loadPicture(picturePath_, backgroundRatio_);
  }
  QPainter p(this);
  QRegion rest = e->region();
  if (!background_.isNull()) {
    // The picture in the window's coordinates; it may have more pixels than those.
    const QRect shown(QPoint(), background_.deviceIndependentSize().toSize());
    const qreal ratio = background_.devicePixelRatio();
    for (const QRect& r : e->region()) {
      const QRect covered = r & shown;
      if (!covered.isEmpty())
        p.drawPixmap(QRectF(covered), background_,
                     QRectF(covered.topLeft() * ratio, covered.size() * ratio));
    }
    rest -= shown;
  }
  for (const QRect& r : rest) p.fillRect(r, palette().window());
}

// Esc closes a window that the player closes to go back, as its close button does, or presses
// the window's way to the pause.
void ScreenWindow::keyPressEvent(QKeyEvent* e) {
  Control* button = screen_ != nullptr ? screen_->escapeButton() : nullptr;
  if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier &&
      (button != nullptr || (screen_ != nullptr && screen_->escapeCloses()))) {
    e->accept();
    // Held down, it goes back or pauses once: the window after it does not take the repeats.
    if (e->isAutoRepeat()) return;
    if (button != nullptr)
      dispatch([button] { button->click(); });
    else
      emit closeRequested(this);
    return;
  }
  QWidget::keyPressEvent(e);
}

void ScreenWindow::closeEvent(QCloseEvent* e) {
  e->ignore();  // the game decides; the window goes only when its screen is unloaded
  if (screen_ != nullptr) emit closeRequested(this);
}

}  // namespace thl
