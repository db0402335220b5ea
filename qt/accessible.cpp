#include "accessible.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QFocusFrame>
#include <QKeySequence>
#include <QLabel>
#include <QRegularExpression>
#include <QStringList>

#include "control_views.h"
#include "screen_window.h"

namespace thl {

namespace {

// What a control shows as its text: a label's caption or a button's.
QString captionOf(const QWidget* w) {
  if (const auto* label = qobject_cast<const QLabel*>(w)) return label->text();
  if (const auto* button = qobject_cast<const QAbstractButton*>(w)) return button->text();
  return {};
}

// A control of the game as a screen reader sees it: named by its own name, else its caption
// label's text as it is said, else its caption, else its tooltip; described by its tooltip. A
// control the player presses is a button with a press action that presses it as Enter and Space
// do.
class ControlAccessible : public QAccessibleWidget {
 public:
  ControlAccessible(QWidget* w, QAccessible::Role role, bool pressable)
      : QAccessibleWidget(w, role), pressable_(pressable) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) {
      QString name = widget()->accessibleName();
      if (name.isEmpty()) name = spokenCaption(QAccessibleWidget::text(t));  // its caption label's
      if (name.isEmpty()) name = captionOf(widget());
      if (name.isEmpty()) name = widget()->toolTip();
      return name;
    }
    if (t == QAccessible::Description && text(QAccessible::Name) == widget()->toolTip()) return {};
    return QAccessibleWidget::text(t);
  }

  QStringList actionNames() const override {
    if (!pressable_) return QAccessibleWidget::actionNames();
    return QStringList(pressAction()) + QAccessibleWidget::actionNames();
  }

  void doAction(const QString& action) override {
    if (!pressable_ || action != pressAction()) {
      QAccessibleWidget::doAction(action);
      return;
    }
    if (!widget()->isEnabled()) return;
    if (auto* label = dynamic_cast<LabelView*>(widget()))
      label->activate();
    else if (auto* button = qobject_cast<QAbstractButton*>(widget()))
      button->click();
  }

  QStringList keyBindingsForAction(const QString& action) const override {
    if (!pressable_ || action != pressAction())
      return QAccessibleWidget::keyBindingsForAction(action);
    return {QKeySequence(Qt::Key_Return).toString(), QKeySequence(Qt::Key_Space).toString()};
  }

 private:
  const bool pressable_;
};

// A window of the game: named as its screen is (setAccessibleName), its children the controls a
// screen reader is told of.
class WindowAccessible : public QAccessibleWidget {
 public:
  explicit WindowAccessible(ScreenWindow* w) : QAccessibleWidget(w, QAccessible::Window) {}

  int childCount() const override { return static_cast<int>(told().size()); }

  QAccessibleInterface* child(int index) const override {
    const QList<QWidget*> children = told();
    if (index < 0 || index >= children.size()) return nullptr;
    return QAccessible::queryAccessibleInterface(children.at(index));
  }

  int indexOfChild(const QAccessibleInterface* child) const override {
    if (child == nullptr) return -1;
    return static_cast<int>(told().indexOf(qobject_cast<QWidget*>(child->object())));
  }

 private:
  // Its child widgets as Qt's own window lists them, less those the reader is not told of.
  QList<QWidget*> told() const {
    QList<QWidget*> children;
    for (QObject* o : widget()->children()) {
      auto* w = qobject_cast<QWidget*>(o);
      if (w == nullptr || w->isWindow() || qobject_cast<QFocusFrame*>(w) != nullptr) continue;
      if (const auto* view = dynamic_cast<const ControlView*>(w);
          view != nullptr && !view->toldToReaders())
        continue;
      children.push_back(w);
    }
    return children;
  }
};

QAccessibleInterface* gameAccessible(const QString& /*className*/, QObject* object) {
  if (auto* window = qobject_cast<ScreenWindow*>(object)) return new WindowAccessible(window);
  if (auto* label = dynamic_cast<LabelView*>(object)) {
    if (label->heading()) return new QAccessibleWidget(label, QAccessible::Heading, label->text());
    if (label->keyboardClickable()) return new ControlAccessible(label, QAccessible::Button, true);
    // A picture with nothing to press, named after its caption.
    if (dynamic_cast<ImageView*>(label) != nullptr)
      return new ControlAccessible(label, QAccessible::Graphic, false);
    return nullptr;
  }
  if (auto* button = dynamic_cast<ButtonView*>(object))
    return new ControlAccessible(button, QAccessible::Button, true);
  return nullptr;
}

// The count of a row of stars as a screen reader says it.
QString starCount(qsizetype n) {
  static const QString kDigits = QStringLiteral("一二三四五六七八九");
  const QString count = n <= kDigits.size() ? QString(kDigits.at(n - 1)) : QString::number(n);
  return count + QStringLiteral("星");
}

}  // namespace

void installGameAccessibility() {
  QAccessible::installFactory(gameAccessible);
}

QString spokenCaption(const QString& caption) {
  QStringList parts;
  for (QString part :
       caption.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
    if (part.count(QChar(u'★')) == part.size()) part = starCount(part.size());
    parts << part;
  }
  return parts.join(QStringLiteral("，"));
}

}  // namespace thl
