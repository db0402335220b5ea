#include "control_views.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QSignalBlocker>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

#include "qt_host.h"
#include "screen_window.h"

namespace thl {

namespace {

QColor qcolor(Color c) {
  return QColor(c.r, c.g, c.b);
}

// Text colour for the active and inactive states; disabled controls keep the greyed default.
void setTextColor(QPalette& p, QPalette::ColorRole role, Color c) {
  p.setColor(QPalette::Active, role, qcolor(c));
  p.setColor(QPalette::Inactive, role, qcolor(c));
}

// Back colour whatever the state.
void setBackColor(QPalette& p, QPalette::ColorRole role, Color c) {
  p.setColor(role, qcolor(c));
}

bool leftButton(const QMouseEvent* e) {
  return e->button() == Qt::LeftButton;
}

}  // namespace

int pixels(int twips) {
  return static_cast<int>(std::lround(twips / 15.0));
}

QString shownText(const std::string& text) {
  QString s = QString::fromStdString(text);
  if (text.find('\r') == std::string::npos) return s;
  s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return s;
}

QPixmap loadPicture(const std::string& path) {
  if (path.empty()) return {};
  const QString key = QString::fromStdString(path);
  QPixmap pixmap;
  if (QPixmapCache::find(key, &pixmap)) return pixmap;
  if (pixmap.load(key)) QPixmapCache::insert(key, pixmap);
  return pixmap;
}

QFont fontOf(const Control& control) {
  const Font& f = control.font();
  QFont font = QApplication::font();
  if (!f.family.empty()) font.setFamily(QString::fromStdString(f.family));
  if (f.points > 0) font.setPointSizeF(f.points);
  font.setBold(f.bold);
  return font;
}

// ControlView

void ControlView::apply(Prop what) {
  QWidget* w = widget();
  switch (what) {
    case Prop::Caption:
      applyCaption();
      break;
    case Prop::Geometry:
      applyGeometry();
      break;
    case Prop::Colors:
      applyColors();
      break;
    case Prop::Font:
      w->setFont(fontOf(control_));
      break;
    case Prop::Visible:
      w->setVisible(control_.visible());
      break;
    case Prop::Enabled:
      w->setEnabled(control_.enabled());
      break;
    case Prop::Tooltip:
      w->setToolTip(shownText(control_.toolTip()));
      break;
    case Prop::Rows:
      applyRows();
      break;
    case Prop::ListIndex:
      applyListIndex();
      break;
    case Prop::Picture:
      applyPicture();
      break;
    case Prop::Value:
      applyValue();
      break;
  }
}

void ControlView::applyAll() {
  for (Prop p : {Prop::Font, Prop::Caption, Prop::Colors, Prop::Rows, Prop::ListIndex, Prop::Value,
                 Prop::Tooltip, Prop::Enabled, Prop::Geometry, Prop::Picture, Prop::Visible})
    apply(p);
}

bool ControlView::drawnAbove() const {
  switch (control_.kind()) {
    case ControlKind::Label:
    case ControlKind::Image:
    case ControlKind::Shape:
      return false;
    default:
      return true;
  }
}

void ControlView::trigger(void (Control::*event)()) {
  Control* c = &control_;
  window_.dispatch([c, event] { (c->*event)(); });
}

void ControlView::triggerRow(void (Control::*event)(int), int row) {
  Control* c = &control_;
  window_.dispatch([c, event, row] { (c->*event)(row); });
}

void ControlView::applyGeometry() {
  const Rect& r = control_.rect();
  widget()->setGeometry(pixels(r.left), pixels(r.top), pixels(r.width), pixels(r.height));
}

// ClickTracker

void ClickTracker::press(QMouseEvent* e) {
  if (leftButton(e)) pressed_ = true;
  e->accept();
}

bool ClickTracker::release(QMouseEvent* e, const QWidget* w) {
  e->accept();
  if (!leftButton(e) || !pressed_) return false;
  pressed_ = false;
  return w->rect().contains(e->position().toPoint());
}

bool ClickTracker::doubleClick(QMouseEvent* e) {
  e->accept();
  pressed_ = false;  // its release is no click
  return leftButton(e);
}

// LabelView

LabelView::LabelView(ScreenWindow& window, Control& control, QWidget* parent)
    : QLabel(parent), ControlView(window, control) {
  setTextFormat(Qt::PlainText);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setMargin(0);
  setIndent(0);
}

void LabelView::applyCaption() {
  if (wordWrap() != control_.wordWrap()) setWordWrap(control_.wordWrap());
  setText(shownText(control_.caption()));
}

void LabelView::applyColors() {
  QPalette p = palette();
  setTextColor(p, QPalette::WindowText, control_.foreColor());
  setBackColor(p, QPalette::Window, control_.backColor());
  setPalette(p);
  setAutoFillBackground(!control_.transparent());
}

void LabelView::paintEvent(QPaintEvent* e) {
  if (window_.host().textsHeld()) return;  // the first frame is drawn without its texts
  // The labels are sized for faces that set a line about 1.1 em high, as the AR PL faces do. Many
  // Chinese faces (Noto CJK, Droid Sans Fallback) set a much taller line, which would push the
  // characters below the bottom of the label: their lines are set as close as those faces' are
  // (closer still where the label is lower than its lines), the characters centred in each.
  const QFontMetricsF metrics(font());
  const qreal designed = 1.12 * QFontInfo(font()).pixelSize();
  if (text().isEmpty() || metrics.lineSpacing() <= designed) {
    QLabel::paintEvent(e);
    return;
  }
  const QString shown = text();
  const QRectF ink = metrics.tightBoundingRect(QString(shown).remove(QLatin1Char('\n')));
  QTextLayout layout(QString(shown).replace(QLatin1Char('\n'), QChar::LineSeparator), font());
  QTextOption option(Qt::AlignLeft);
  option.setWrapMode(wordWrap() ? QTextOption::WordWrap : QTextOption::ManualWrap);
  layout.setTextOption(option);
  const QRect area = contentsRect();
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
    line.setLineWidth(area.width());
  layout.endLayout();
  const int lines = layout.lineCount();
  const qreal pitch = std::min(designed, static_cast<qreal>(area.height()) / lines);
  for (int i = 0; i < lines; ++i) {
    QTextLine line = layout.lineAt(i);
    const qreal top = area.top() + i * pitch;
    // At least a pixel clear of the line's top, which antialiasing would otherwise touch.
    const qreal baseline = top + std::max<qreal>(1, (pitch - ink.height()) / 2) - ink.top();
    line.setPosition(QPointF(area.left(), baseline - line.ascent()));
  }
  QPainter painter(this);
  painter.setPen(
      palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
  layout.draw(&painter, QPointF());
}

void LabelView::mousePressEvent(QMouseEvent* e) {
  clicks_.press(e);
}

void LabelView::mouseReleaseEvent(QMouseEvent* e) {
  if (clicks_.release(e, this)) trigger(&Control::click);
}

void LabelView::mouseDoubleClickEvent(QMouseEvent* e) {
  if (clicks_.doubleClick(e)) trigger(&Control::dblClick);
}

// ImageView

ImageView::ImageView(ScreenWindow& window, Control& control, QWidget* parent)
    : LabelView(window, control, parent) {
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void ImageView::applyGeometry() {
  const Rect& r = control_.rect();
  QSize size(pixels(r.width), pixels(r.height));
  const QPixmap pm = pixmap();
  if (!stretch_ && decoded_ && !pm.isNull()) size = pm.size();
  setGeometry(pixels(r.left), pixels(r.top), size.width(), size.height());
}

void ImageView::applyPicture() {
  path_ = control_.picture();
  stretch_ = control_.stretch();
  decoded_ = false;
  if (isVisible()) decode();
}

void ImageView::showEvent(QShowEvent* e) {
  if (!decoded_ && window_.screen() != nullptr) decode();
  LabelView::showEvent(e);
}

void ImageView::decode() {
  decoded_ = true;
  const QPixmap pm = loadPicture(path_);
  window_.pictureShown(path_);
  if (pm.isNull())
    clear();
  else
    setPixmap(pm);
  setScaledContents(stretch_);
  applyGeometry();
}

// ShapeView

ShapeView::ShapeView(ScreenWindow& window, Control& control, QWidget* parent)
    : QWidget(parent), ControlView(window, control) {
  // A shape nobody listens to lets clicks through to what lies below it.
  if (!control.onClick && !control.onDblClick) setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ShapeView::paintEvent(QPaintEvent*) {
  if (window_.screen() == nullptr) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(qcolor(control_.backColor()));
  const qreal d = std::min(width(), height());
  p.drawEllipse(QRectF((width() - d) / 2, (height() - d) / 2, d, d));
}

void ShapeView::mousePressEvent(QMouseEvent* e) {
  clicks_.press(e);
}

void ShapeView::mouseReleaseEvent(QMouseEvent* e) {
  if (clicks_.release(e, this)) trigger(&Control::click);
}

void ShapeView::mouseDoubleClickEvent(QMouseEvent* e) {
  if (clicks_.doubleClick(e)) trigger(&Control::dblClick);
}

// ButtonView

ButtonView::ButtonView(ScreenWindow& window, Control& control, QWidget* parent)
    : QPushButton(parent), ControlView(window, control) {
  setAutoDefault(false);
  connect(this, &QPushButton::clicked, this, [this] { trigger(&Control::click); });
}

void ButtonView::applyCaption() {
  setText(shownText(control_.caption()));
}

void ButtonView::applyColors() {
  QPalette p = palette();
  setTextColor(p, QPalette::ButtonText, control_.foreColor());
  setBackColor(p, QPalette::Button, control_.backColor());
  setPalette(p);
}

// RowsModel

int RowsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(count_);
}

// Rows are turned into text for the screen only when the view asks, that is for the rows in sight.
QVariant RowsModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || window_.screen() == nullptr) return {};
  const auto row = static_cast<std::size_t>(index.row());
  const auto& rows = control_.rows();
  return row < count_ && row < rows.size() ? shownText(rows[row]) : QVariant();
}

void RowsModel::take(std::size_t first, std::size_t end, bool all) {
  const std::size_t n = control_.rows().size();
  const std::size_t had = count_;
  // Most of the list came or went: one reset is cheaper than announcing the rows one by one.
  if (had == 0 || n == 0 || (n > had ? n - had : had - n) > std::max(n, had) / 2) {
    beginResetModel();
    count_ = n;
    endResetModel();
    return;
  }
  if (n < had) {
    beginRemoveRows({}, static_cast<int>(n), static_cast<int>(had - 1));
    count_ = n;
    endRemoveRows();
  }
  // Rewritten rows among those that were there before.
  const std::size_t kept = std::min(n, had);
  const std::size_t from = all ? 0 : std::min(first, kept);
  const std::size_t to = all ? kept : std::min(end, kept);
  if (from < to) emit dataChanged(index(static_cast<int>(from)), index(static_cast<int>(to - 1)));
  if (n > had) {
    beginInsertRows({}, static_cast<int>(had), static_cast<int>(n - 1));
    count_ = n;
    endInsertRows();
  }
}

// ListView

ListView::ListView(ScreenWindow& window, Control& control, QWidget* parent)
    : QListView(parent),
      ControlView(window, control),
      model_(new RowsModel(window, control, this)) {
  setModel(model_);
  setUniformItemSizes(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  connect(this, &QListView::clicked, this, [this](const QModelIndex& index) {
    if (afterDoubleClick_ || !index.isValid()) return;
    triggerRow(&Control::clickRow, index.row());
  });
}

void ListView::applyColors() {
  QPalette p = palette();
  setTextColor(p, QPalette::Text, control_.foreColor());
  setBackColor(p, QPalette::Base, control_.backColor());
  setPalette(p);
}

void ListView::defer() {
  if (pending_) return;
  pending_ = true;
  window_.host().flushLater(*this);
}

void ListView::applyRowsWritten() {
  written_ = true;
  defer();
}

void ListView::applyRows() {
  all_ = true;
  defer();
}

void ListView::flush() {
  if (!pending_) return;
  pending_ = false;
  const bool all = all_, written = written_;
  all_ = written_ = false;
  if (window_.screen() == nullptr) return;  // unloaded meanwhile: the control may be gone
  const Control::RowSpan span = written ? control_.takeChangedRows() : Control::RowSpan{};
  {
    const QSignalBlocker block(this);
    model_->take(span.first, span.end, all);
  }
  applyListIndex();  // a reset or removed rows clear the selection
}

void ListView::applyListIndex() {
  if (pending_) return;  // shown with the rows
  const QSignalBlocker block(this);
  const int i = control_.listIndex();
  if (i < 0 || i >= model_->rowCount()) {
    selectionModel()->clear();
    return;
  }
  const QModelIndex index = model_->index(i);
  if (currentIndex() != index || !selectionModel()->isSelected(index))
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

void ListView::mousePressEvent(QMouseEvent* e) {
  afterDoubleClick_ = false;
  QListView::mousePressEvent(e);
}

void ListView::mouseDoubleClickEvent(QMouseEvent* e) {
  afterDoubleClick_ = true;
  const QModelIndex index = indexAt(e->position().toPoint());
  QListView::mouseDoubleClickEvent(e);
  if (leftButton(e) && index.isValid()) triggerRow(&Control::dblClickRow, index.row());
}

void ListView::keyPressEvent(QKeyEvent* e) {
  const int before = currentIndex().row();
  QListView::keyPressEvent(e);
  const int now = currentIndex().row();
  if (now != before && now >= 0) triggerRow(&Control::clickRow, now);
}

// LineView

LineView::LineView(ScreenWindow& window, Control& control, QWidget* parent)
    : QLineEdit(parent), ControlView(window, control) {
  setReadOnly(control.readOnly());
  setFrame(true);
  connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
    if (window_.screen() != nullptr) control_.setTextFromUser(text.toStdString());
  });
}

void LineView::applyCaption() {
  if (isReadOnly() != control_.readOnly()) setReadOnly(control_.readOnly());
  const QString text = shownText(control_.text());
  if (this->text() != text) setText(text);
}

void LineView::applyColors() {
  QPalette p = palette();
  setTextColor(p, QPalette::Text, control_.foreColor());
  setBackColor(p, QPalette::Base, control_.backColor());
  setPalette(p);
}

// TextView

TextView::TextView(ScreenWindow& window, Control& control, QWidget* parent)
    : QPlainTextEdit(parent), ControlView(window, control) {
  setReadOnly(control.readOnly());
  if (control.readOnly()) setTextInteractionFlags(Qt::TextSelectableByMouse);
  connect(this, &QPlainTextEdit::textChanged, this, [this] {
    if (syncing_ || window_.screen() == nullptr) return;
    QString text = toPlainText();
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    control_.setTextFromUser(text.toStdString());
  });
}

void TextView::applyCaption() {
  if (isReadOnly() != control_.readOnly()) setReadOnly(control_.readOnly());
  const QString text = shownText(control_.text());
  if (toPlainText() == text) return;
  syncing_ = true;
  setPlainText(text);
  syncing_ = false;
}

void TextView::applyColors() {
  QPalette p = palette();
  setTextColor(p, QPalette::Text, control_.foreColor());
  setBackColor(p, QPalette::Base, control_.backColor());
  setPalette(p);
}

// FrameView

FrameView::FrameView(ScreenWindow& window, Control& control, QWidget* parent)
    : QGroupBox(parent), ControlView(window, control) {}

void FrameView::applyCaption() {
  setTitle(shownText(control_.caption()));
}

void FrameView::applyColors() {
  QPalette p = palette();
  setTextColor(p, QPalette::WindowText, control_.foreColor());
  setTextColor(p, QPalette::Text, control_.foreColor());
  setBackColor(p, QPalette::Window, control_.backColor());
  setPalette(p);
  setAutoFillBackground(!control_.transparent());
}

// CheckView

CheckView::CheckView(ScreenWindow& window, Control& control, QWidget* parent)
    : QCheckBox(parent), ControlView(window, control) {
  connect(this, &QCheckBox::clicked, this, [this] { trigger(&Control::toggle); });
}

void CheckView::applyCaption() {
  setText(shownText(control_.caption()));
}

void CheckView::applyColors() {
  QPalette p = palette();
  setTextColor(p, QPalette::WindowText, control_.foreColor());
  setBackColor(p, QPalette::Window, control_.backColor());
  setPalette(p);
  setAutoFillBackground(!control_.transparent());
}

void CheckView::applyValue() {
  const QSignalBlocker block(this);
  setChecked(control_.value() != 0);
}

ControlView* createView(ScreenWindow& window, Control& control, QWidget* parent) {
  switch (control.kind()) {
    case ControlKind::Label:
      return new LabelView(window, control, parent);
    case ControlKind::Button:
      return new ButtonView(window, control, parent);
    case ControlKind::ListBox:
      return new ListView(window, control, parent);
    case ControlKind::TextBox:
      if (control.multiLine()) return new TextView(window, control, parent);
      return new LineView(window, control, parent);
    case ControlKind::Frame:
      return new FrameView(window, control, parent);
    case ControlKind::Image:
      return new ImageView(window, control, parent);
    case ControlKind::Shape:
      return new ShapeView(window, control, parent);
    case ControlKind::CheckBox:
      return new CheckView(window, control, parent);
  }
  return nullptr;
}

}  // namespace thl
