#include "control_views.h"

#include <QApplication>
#include <QFocusFrame>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QSignalBlocker>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/screen.h"

namespace thl {

namespace {

QColor qcolor(Color c) {
  return QColor(c.r, c.g, c.b);
}

// The control's text colour for the active and inactive states, when its screen gave it one;
// disabled controls keep the greyed colour of the game's style, and a control given no colour
// is drawn in the style's own.
void setTextColor(QPalette& p, QPalette::ColorRole role, const Control& c) {
  if (!c.foreColorGiven()) return;
  p.setColor(QPalette::Active, role, qcolor(c.foreColor()));
  p.setColor(QPalette::Inactive, role, qcolor(c.foreColor()));
}

// The control's back colour whatever the state, when its screen gave it one.
void setBackColor(QPalette& p, QPalette::ColorRole role, const Control& c) {
  if (c.backColorGiven()) p.setColor(role, qcolor(c.backColor()));
}

// How far a colour is from the picture key colour (0 for the key itself).
int keyDistance(QRgb c) {
  const Color k = colors::PictureKey;
  const int dr = qRed(c) - k.r, dg = qGreen(c) - k.g, db = qBlue(c) - k.b;
  return static_cast<int>(std::lround(std::sqrt(dr * dr + dg * dg + db * db)));
}

// A picture painted on the key colour is cut out of it: the key becomes see-through, and the
// pixels at its edges, which mix the key with the picture, are partly see-through in the
// picture's own colour. The JPEG's noise around the key stays invisible.
QImage cutOut(QImage image) {
  const int w = image.width(), h = image.height();
  constexpr int kNoise = 60, kSolid = 170;
  // Painted on the key: most of its edge is the key colour (what it shows may reach the edge).
  int edge = 0, keyed = 0;
  const auto look = [&](int x, int y) {
    ++edge;
    if (keyDistance(image.pixel(x, y)) < kNoise) ++keyed;
  };
  for (int x = 0; x < w; ++x) {
    look(x, 0);
    look(x, h - 1);
  }
  for (int y = 1; y + 1 < h; ++y) {
    look(0, y);
    look(w - 1, y);
  }
  if (w < 2 || h < 2 || keyed * 2 < edge) return image;
  image = image.convertToFormat(QImage::Format_ARGB32);
  const Color k = colors::PictureKey;
  for (int y = 0; y < h; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < w; ++x) {
      const double a =
          std::clamp((keyDistance(line[x]) - kNoise) / double(kSolid - kNoise), 0.0, 1.0);
      if (a <= 0) {
        line[x] = qRgba(0, 0, 0, 0);
        continue;
      }
      // The colour that, laid over the key with this opacity, gave the pixel.
      const auto unmix = [a](int c, int key) {
        return std::clamp(static_cast<int>(std::lround((c - (1 - a) * key) / a)), 0, 255);
      };
      int r = unmix(qRed(line[x]), k.r), g = unmix(qGreen(line[x]), k.g);
      int b = unmix(qBlue(line[x]), k.b);
      // The JPEG smears the key's colour a pixel or two into the picture: take back the key's
      // tint (more red and blue than green) wherever it shows.
      const int spill = std::min(r, b) - g;
      if (spill > 0) {
        r -= spill;
        b -= spill;
      }
      line[x] = qRgba(r, g, b, static_cast<int>(std::lround(a * 255)));
    }
  }
  return image;
}

// The file of a picture painted at twice the scale, beside it: "name@2x.jpg" for "name.jpg".
QString atTwiceTheScale(const QString& file) {
  const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
  if (dot <= file.lastIndexOf(QLatin1Char('/'))) return file + QStringLiteral("@2x");
  return file.left(dot) + QStringLiteral("@2x") + file.mid(dot);
}

// Where a picture decoded for a device pixel ratio is kept in the pixmap cache.
QString cacheKey(const std::string& path, qreal ratio) {
  const QString file = QString::fromStdString(path);
  return ratio > 1 ? file + QStringLiteral("@%1x").arg(ratio) : file;
}

// Where the ink of a one-line text ends, from its start: its advance less the right bearing of
// its last drawn character. Unlike a tight bounding box, which draws every glyph of the text,
// this asks only the advances and one glyph's bearing.
qreal inkRight(const QFont& font, const QString& text) {
  qsizetype end = text.size();
  while (end > 0 && text.at(end - 1).isSpace()) --end;
  const QFontMetricsF metrics(font);
  if (end == 0) return 0;
  const QChar last = text.at(end - 1);
  if (last.isSurrogate()) return metrics.tightBoundingRect(text).right();
  return metrics.horizontalAdvance(text.left(end)) - metrics.rightBearing(last);
}

// Whether a one-line text's ink surely ends before `limit`: its characters' advances added up,
// with half a line to spare for what shaping may change (a pair set closer or further apart, the
// last character's ink standing out of its advance). Asking each character's advance costs a
// small part of shaping the whole text, which is left to a text that comes nearer.
bool endsWellBefore(const QFont& font, const QString& text, qreal limit) {
  const QFontMetricsF metrics(font);
  qreal right = metrics.height() / 2;
  for (const QChar c : text) {
    if (c.isSurrogate()) return false;  // its advance is the pair's: the text is shaped
    right += metrics.horizontalAdvance(c);
    if (right > limit) return false;
  }
  return true;
}

bool leftButton(const QMouseEvent* e) {
  return e->button() == Qt::LeftButton;
}

// Enter or the keypad's Enter, without Shift, Ctrl or Alt.
bool enterKey(const QKeyEvent* e) {
  return (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
         (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// Enter, the keypad's Enter or Space, without Shift, Ctrl or Alt, as a button takes them.
bool activationKey(const QKeyEvent* e) {
  return enterKey(e) || (e->key() == Qt::Key_Space && e->modifiers() == Qt::NoModifier);
}

}  // namespace

int pixels(int twips) {
  return pixelsOf(twips);
}

QString shownText(const std::string& text) {
  QString s = QString::fromStdString(text);
  if (text.find('\r') == std::string::npos) return s;
  s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return s;
}

QPixmap loadPicture(const std::string& path, qreal ratio) {
  if (path.empty()) return {};
  const QString key = cacheKey(path, ratio);
  QPixmap pixmap;
  if (QPixmapCache::find(key, &pixmap)) return pixmap;
  const QString file = QString::fromStdString(path);
  QImage image;
  if (ratio > 1 && image.load(atTwiceTheScale(file))) {
    image = cutOut(std::move(image));
    // At any other ratio than 2 (1.25, 1.5, 3) the picture is scaled smoothly to the display's
    // pixels, so that Qt draws it pixel for pixel and not stretched.
    const QSize shown = image.size() / 2;
    if (ratio != 2) {
      image = image.scaled(QSize(static_cast<int>(std::lround(shown.width() * ratio)),
                                 static_cast<int>(std::lround(shown.height() * ratio))),
                           Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    image.setDevicePixelRatio(ratio);
  } else if (image.load(file)) {
    image = cutOut(std::move(image));  // at a ratio above 1 without a larger file: stretched
  } else {
    return pixmap;
  }
  pixmap = QPixmap::fromImage(std::move(image));
  QPixmapCache::insert(key, pixmap);
  return pixmap;
}

void forgetPicture(const std::string& path, qreal ratio) {
  QPixmapCache::remove(cacheKey(path, 1));
  QPixmapCache::remove(cacheKey(path, ratio));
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
      applyFont();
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
    case Prop::AccessibleName:
      w->setAccessibleName(shownText(control_.accessibleName()));
      break;
  }
}

void ControlView::applyAll() {
  for (Prop p : {Prop::Font, Prop::Caption, Prop::Colors, Prop::Rows, Prop::ListIndex, Prop::Value,
                 Prop::Tooltip, Prop::AccessibleName, Prop::Enabled, Prop::Geometry, Prop::Picture,
                 Prop::Visible})
    apply(p);
  // A screen reader names this control after the label that captions it, and reads that label
  // only with it.
  if (const Control* caption = control_.labelledBy()) {
    if (auto* label = qobject_cast<QLabel*>(window_.view(*caption))) {
      label->setBuddy(widget());
      if (auto* view = dynamic_cast<ControlView*>(label)) view->toldToReaders_ = false;
    }
  }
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

void ControlView::applyFont() {
  widget()->setFont(fontOf(control_));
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

LabelView::LabelView(ViewWindow& window, Control& control, QWidget* parent)
    : QLabel(parent),
      ControlView(window, control),
      keyboardClickable_((control.onClick || control.onDblClick) && !control.mouseOnly() &&
                         !control.heading()),
      heading_(control.heading()) {
  toldToReaders_ = !control.mouseOnly();
  setTextFormat(Qt::PlainText);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setMargin(0);
  setIndent(0);
  // Tab reaches it, a click does not move the focus. A label whose changes are read out holds the
  // focus, so that a screen reader follows it.
  if (keyboardClickable_ || control.announced()) setFocusPolicy(Qt::TabFocus);
}

void LabelView::applyCaption() {
  // A label that takes the focus keeps its text in a document, whose fonts are looked up as the
  // text is set: while the texts wait for the first frame, the caption waits too.
  if (textsHeld_) return;
  if (wordWrap() != control_.wordWrap()) setWordWrap(control_.wordWrap());
  const QString shown = shownText(control_.caption());
  keepClearOfNeighbour(shown);
  setText(shown);
}

void LabelView::applyFont() {
  setFont(fontOf(control_));
  keepClearOfNeighbour(text());
}

void LabelView::keepClearOfNeighbour(const QString& shown) {
  if (textsHeld_) return;
  constexpr qreal kGap = 3;     // pixels between the last character's ink and the box
  constexpr qreal kCloser = 2;  // pixels a pair of characters may move closer, at the most
  QFont f = font();
  const qreal had = f.letterSpacing();
  f.setLetterSpacing(QFont::AbsoluteSpacing, 0);
  qreal spacing = 0;
  if (shown.size() > 1 && !shown.contains(QLatin1Char('\n'))) {
    const Rect me = control_.rect();
    int room = std::numeric_limits<int>::max();
    for (const auto& other : control_.screen().controls()) {
      const ControlKind k = other->kind();
      if (other.get() == &control_ || other->parent() != control_.parent() || !other->visible() ||
          (k != ControlKind::Button && k != ControlKind::ListBox && k != ControlKind::TextBox &&
           k != ControlKind::CheckBox))
        continue;
      const Rect& r = other->rect();
      const bool beside =
          r.left > me.left && r.top < me.top + me.height && r.top + r.height > me.top;
      if (beside) room = std::min(room, pixelsOf(r.left) - pixelsOf(me.left));
    }
    if (room != std::numeric_limits<int>::max() && !endsWellBefore(f, shown, room - kGap)) {
      const qreal ink = inkRight(f, shown);
      if (ink > room - kGap) spacing = std::max(-kCloser, (room - kGap - ink) / (shown.size() - 1));
    }
  }
  if (spacing == had) return;
  f.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
  setFont(f);
}

void LabelView::applyColors() {
  QPalette p = palette();
  setTextColor(p, QPalette::WindowText, control_);
  setBackColor(p, QPalette::Window, control_);
  setPalette(p);
  setAutoFillBackground(!control_.transparent());
}

void LabelView::paintEvent(QPaintEvent* e) {
  if (textsHeld_) return;  // the first frame is drawn without its texts
  // The labels are sized for faces that set a line about 1.1 em high, as the AR PL faces do. Many
  // Chinese faces (Noto CJK, Droid Sans Fallback, WenQuanYi) set a much taller line, which would
  // push the characters below the bottom of the label: their lines are set as close as those
  // faces' are (closer still where the label is lower than its lines), the characters centred in
  // each. Whether the face sets taller lines is asked once for each font the label gets.
  if (designedLine_ < 0) {
    designedLine_ = 1.12 * QFontInfo(font()).pixelSize();
    tallLines_ = QFontMetricsF(font()).lineSpacing() > designedLine_;
  }
  if (text().isEmpty() || !tallLines_) {
    QLabel::paintEvent(e);
    return;
  }
  const QString shown = text();
  const QString oneLine = QString(shown).remove(QLatin1Char('\n'));
  const QRect area = contentsRect();
  const qreal room = area.height();
  QTextLayout layout(QString(shown).replace(QLatin1Char('\n'), QChar::LineSeparator));
  QTextOption option(Qt::AlignLeft);
  option.setWrapMode(wordWrap() ? QTextOption::WordWrap : QTextOption::ManualWrap);
  layout.setTextOption(option);
  const auto layOut = [&](const QFont& face) {
    layout.setFont(face);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
      line.setLineWidth(area.width());
    layout.endLayout();
    return layout.lineCount();
  };
  QFont face = font();
  int lines = layOut(face);
  // Where such a face's characters stand taller than the room the label has for them, it is drawn
  // a little smaller, so that none is cut: a pixel clear of the label's top and bottom.
  qreal scale = 1;
  QRectF ink = QFontMetricsF(face).tightBoundingRect(oneLine);
  const auto pitchAt = [&](qreal s) { return std::min(designedLine_ * s, room / lines); };
  const auto taken = [&](qreal s) {
    const qreal pitch = pitchAt(s);
    return std::max<qreal>(1, (pitch - ink.height()) / 2) + (lines - 1) * pitch + ink.height() + 1;
  };
  while (taken(scale) > room && scale > 0.6) {
    scale -= 0.03;
    face = font();
    if (face.pointSizeF() > 0)
      face.setPointSizeF(font().pointSizeF() * scale);
    else
      face.setPixelSize(static_cast<int>(font().pixelSize() * scale));
    ink = QFontMetricsF(face).tightBoundingRect(oneLine);
    lines = layOut(face);
  }
  const qreal pitch = pitchAt(scale);
  const qreal first = area.top() + std::max<qreal>(1, (pitch - ink.height()) / 2) - ink.top();
  for (int i = 0; i < lines; ++i) {
    QTextLine line = layout.lineAt(i);
    line.setPosition(QPointF(area.left(), first + i * pitch - line.ascent()));
  }
  QPainter painter(this);
  painter.setPen(
      palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
  layout.draw(&painter, QPointF());
}

void LabelView::changeEvent(QEvent* e) {
  if (e->type() == QEvent::FontChange) designedLine_ = -1;
  QLabel::changeEvent(e);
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

void LabelView::activate() {
  trigger(control_.onClick ? &Control::click : &Control::dblClick);
}

void LabelView::keyPressEvent(QKeyEvent* e) {
  if (!keyboardClickable_ || !activationKey(e)) {
    QLabel::keyPressEvent(e);
    return;
  }
  e->accept();
  if (e->isAutoRepeat()) return;  // a key held down clicks once
  window_.keysUsed();
  window()->setAttribute(Qt::WA_KeyboardFocusChange);
  showFocusMark(true);
  activate();
}

void LabelView::focusInEvent(QFocusEvent* e) {
  QLabel::focusInEvent(e);
  const bool tabbed = e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason;
  if (tabbed) window_.keysUsed();
  showFocusMark(tabbed || window()->testAttribute(Qt::WA_KeyboardFocusChange));
}

void LabelView::focusOutEvent(QFocusEvent* e) {
  QLabel::focusOutEvent(e);
  showFocusMark(false);
}

void LabelView::showFocusMark(bool show) {
  // Only what the player presses is marked: a label that holds the focus for a screen reader is
  // no button, and must not look like one.
  if (!show || !hasFocus() || !keyboardClickable_) {
    if (focusMark_) focusMark_->setWidget(nullptr);  // which hides it
    return;
  }
  if (!focusMark_) focusMark_ = new QFocusFrame(parentWidget());
  QPalette p = focusMark_->palette();
  p.setColor(QPalette::WindowText, qcolor(control_.foreColor()));
  focusMark_->setPalette(p);
  focusMark_->setWidget(this);
  focusMark_->show();
}

// ImageView

ImageView::ImageView(ViewWindow& window, Control& control, QWidget* parent)
    : LabelView(window, control, parent) {
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void ImageView::applyGeometry() {
  const Rect& r = control_.rect();
  QSize size(pixels(r.width), pixels(r.height));
  const QPixmap pm = pixmap();
  if (!stretch_ && decoded_ && !pm.isNull()) size = pm.deviceIndependentSize().toSize();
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

void ImageView::paintEvent(QPaintEvent* e) {
  // On a monitor of another scale than the picture was decoded for: the picture for its pixels.
  if (decoded_ && !path_.empty() && ratio_ != devicePixelRatioF()) decode();
  LabelView::paintEvent(e);
}

void ImageView::decode() {
  decoded_ = true;
  ratio_ = devicePixelRatioF();
  const QPixmap pm = loadPicture(path_, ratio_);
  window_.pictureShown(path_);
  if (pm.isNull())
    clear();
  else
    setPixmap(pm);
  setScaledContents(stretch_);
  applyGeometry();
}

// ShapeView

ShapeView::ShapeView(ViewWindow& window, Control& control, QWidget* parent)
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

ButtonView::ButtonView(ViewWindow& window, Control& control, QWidget* parent)
    : QPushButton(parent), ControlView(window, control) {
  setAutoDefault(false);
  connect(this, &QPushButton::clicked, this, [this] { trigger(&Control::click); });
}

// Enter presses the button as Space does (Qt's buttons take Enter only in a dialog); held down,
// it presses once.
void ButtonView::keyPressEvent(QKeyEvent* e) {
  if (!enterKey(e)) {
    QPushButton::keyPressEvent(e);
    return;
  }
  e->accept();
  if (e->isAutoRepeat()) return;
  window()->setAttribute(Qt::WA_KeyboardFocusChange);
  click();
}

void ButtonView::applyCaption() {
  setText(shownText(control_.caption()));
}

void ButtonView::applyColors() {
  QPalette p = palette();
  setTextColor(p, QPalette::ButtonText, control_);
  setBackColor(p, QPalette::Button, control_);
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
  return row < count_ && row < control_.rowCount() ? shownText(control_.row(row)) : QVariant();
}

void RowsModel::take(std::size_t first, std::size_t end, bool all) {
  const std::size_t n = control_.rowCount();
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

ListView::ListView(ViewWindow& window, Control& control, QWidget* parent)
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
  setTextColor(p, QPalette::Text, control_);
  setBackColor(p, QPalette::Base, control_);
  setPalette(p);
}

void ListView::applyRowsWritten(std::size_t first, std::size_t end) {
  if (writtenFirst_ == writtenEnd_) {
    writtenFirst_ = first;
    writtenEnd_ = end;
  } else {
    writtenFirst_ = std::min(writtenFirst_, first);
    writtenEnd_ = std::max(writtenEnd_, end);
  }
  pending_ = true;
}

void ListView::applyRows() {
  all_ = true;
  pending_ = true;
}

void ListView::flush() {
  if (!pending_) return;
  pending_ = false;
  const bool all = std::exchange(all_, false);
  const std::size_t first = std::exchange(writtenFirst_, 0), end = std::exchange(writtenEnd_, 0);
  if (window_.screen() == nullptr) return;  // unloaded meanwhile: the control may be gone
  {
    const QSignalBlocker block(this);
    model_->take(first, end, all);
  }
  applyListIndex();  // a reset or removed rows clear the selection
  // Rows that came or went are laid out now, before the list is painted: laid out by the paint
  // itself, they would ask for the whole list to be painted a second time.
  if (isVisible()) executeDelayedItemsLayout();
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

// Qt makes the first row current when a list takes the focus with none chosen, without choosing
// it: a row the keys would act on that is not drawn as chosen. The list stays without a current
// row, so that the first Down chooses the first row.
void ListView::focusInEvent(QFocusEvent* e) {
  const bool hadCurrent = currentIndex().isValid();
  QListView::focusInEvent(e);
  if (!hadCurrent && currentIndex().isValid() && !selectionModel()->isSelected(currentIndex())) {
    const QSignalBlocker block(selectionModel());
    selectionModel()->clearCurrentIndex();
  }
}

// The arrow keys choose a row as a click does; Enter does what a double click does on the chosen
// row, once however long it is held.
void ListView::keyPressEvent(QKeyEvent* e) {
  if (enterKey(e)) {
    e->accept();
    const QModelIndex row = currentIndex();
    if (!e->isAutoRepeat() && row.isValid() && selectionModel()->isSelected(row))
      triggerRow(&Control::dblClickRow, row.row());
    return;
  }
  const int before = currentIndex().row();
  QListView::keyPressEvent(e);
  const int now = currentIndex().row();
  if (now != before && now >= 0) triggerRow(&Control::clickRow, now);
}

// LineView

LineView::LineView(ViewWindow& window, Control& control, QWidget* parent)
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
  setTextColor(p, QPalette::Text, control_);
  setBackColor(p, QPalette::Base, control_);
  setPalette(p);
}

// TextView

TextView::TextView(ViewWindow& window, Control& control, QWidget* parent)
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
  setTextColor(p, QPalette::Text, control_);
  setBackColor(p, QPalette::Base, control_);
  setPalette(p);
}

// FrameView

FrameView::FrameView(ViewWindow& window, Control& control, QWidget* parent)
    : QGroupBox(parent), ControlView(window, control) {}

void FrameView::applyCaption() {
  setTitle(shownText(control_.caption()));
}

void FrameView::applyColors() {
  QPalette p = palette();
  // The title's colour, and that of the labels on the panel that have none of their own; the
  // lists and text boxes on it keep the style's ink.
  setTextColor(p, QPalette::WindowText, control_);
  setBackColor(p, QPalette::Window, control_);
  setPalette(p);
  // A see-through panel lies on a panel painted in the screen's picture: only its title shows.
  setFlat(control_.transparent());
  setAutoFillBackground(!control_.transparent());
}

// CheckView

CheckView::CheckView(ViewWindow& window, Control& control, QWidget* parent)
    : QCheckBox(parent), ControlView(window, control) {
  setBackgroundRole(QPalette::Window);  // a check box's back is the window's, not a button's
  connect(this, &QCheckBox::clicked, this, [this] { trigger(&Control::toggle); });
}

// Enter ticks or clears the box as Space does; held down, once.
void CheckView::keyPressEvent(QKeyEvent* e) {
  if (!enterKey(e)) {
    QCheckBox::keyPressEvent(e);
    return;
  }
  e->accept();
  if (e->isAutoRepeat()) return;
  window()->setAttribute(Qt::WA_KeyboardFocusChange);
  click();
}

void CheckView::applyCaption() {
  setText(shownText(control_.caption()));
}

void CheckView::applyColors() {
  QPalette p = palette();
  setTextColor(p, QPalette::WindowText, control_);
  setBackColor(p, QPalette::Window, control_);
  setPalette(p);
  setAutoFillBackground(!control_.transparent());
}

void CheckView::applyValue() {
  const QSignalBlocker block(this);
  setChecked(control_.value() != 0);
}

ControlView* createView(ViewWindow& window, Control& control, QWidget* parent) {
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
