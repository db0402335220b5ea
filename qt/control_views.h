// The widgets that show the controls of a screen. Each knows its window and its control; the
// control is touched only while the window is still attached to its loaded screen.
#pragma once

#include <QAbstractListModel>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QListView>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <functional>
#include <string>

#include "platform/control.h"

class QFocusFrame;

namespace thl {

class Screen;

// Twips to pixels (15 twips = 1 pixel), rounded to the nearest pixel.
int pixels(int twips);
// A text of the game as shown in a widget: UTF-8, CR LF line breaks become line feeds.
QString shownText(const std::string& text);
// A picture file for a display of a device pixel ratio, decoded once and then kept in the pixmap
// cache; null when the file is missing or unreadable. Above a ratio of 1 it is the file painted at
// twice the scale beside it ("name@2x.jpg"), scaled smoothly to the ratio when that is not 2, with
// the ratio set on it, so that it lays out at the same size in the window and is drawn sharp; when
// there is no such file, the picture itself, stretched.
QPixmap loadPicture(const std::string& path, qreal ratio = 1);
// Takes a picture decoded for the ratio (and for a ratio of 1) out of the pixmap cache.
void forgetPicture(const std::string& path, qreal ratio);
// The font a control is drawn with: its face (through the substitutions for 楷体 and 宋体, or the
// application's default face when it names none), its size in points and weight.
QFont fontOf(const Control& control);

// What a control's view needs of the window it lies in.
class ViewWindow {
 public:
  // The screen, or null once it has been unloaded.
  virtual Screen* screen() const = 0;
  // The widget of a control of the same screen, or null.
  virtual QWidget* view(const Control& control) const = 0;
  // Runs a core call for one of its widgets (an event of a control), if the screen is loaded.
  virtual void dispatch(const std::function<void()>& call) = 0;
  // A picture file was decoded for the window: it stays decoded while the window is loaded.
  virtual void pictureShown(const std::string& path) = 0;
  // The player moved the focus or pressed a control with the keys.
  virtual void keysUsed() = 0;

 protected:
  ~ViewWindow() = default;
};

class ControlView {
 public:
  ControlView(ViewWindow& window, Control& control) : window_(window), control_(control) {}
  virtual ~ControlView() = default;
  ControlView(const ControlView&) = delete;
  ControlView& operator=(const ControlView&) = delete;

  virtual QWidget* widget() = 0;
  // Shows one changed property of the control.
  void apply(Prop what);
  // Shows every property (when the window is built).
  void applyAll();
  // Rows [first, end) of a list were written.
  virtual void applyRowsWritten(std::size_t /*first*/, std::size_t /*end*/) { apply(Prop::Rows); }
  // Whether changes wait to be shown by flush() (the rows of a list): its window collects such
  // views, and the host shows them when the handler that made the changes returns.
  virtual bool waiting() const { return false; }
  // Shows the changes that were collected for later.
  virtual void flush() {}
  // Texts wait for the first frame at start-up: its window holds them before it applies anything,
  // and says when they are drawn.
  void holdTexts() { textsHeld_ = true; }
  void showTexts() {
    textsHeld_ = false;
    textsShown();
  }
  // Buttons, lists, text boxes, frames and check boxes are drawn above labels, images and
  // shapes.
  bool drawnAbove() const;
  // Whether a screen reader is told of it: not of a secret of the mouse, nor of a label that names
  // another control (it is read with that control).
  bool toldToReaders() const { return toldToReaders_; }

 protected:
  // Raises an event of the control, if its screen is still loaded.
  void trigger(void (Control::*event)());
  void triggerRow(void (Control::*event)(int), int row);

  virtual void applyCaption() {}
  virtual void applyColors() {}
  virtual void applyFont();
  virtual void applyGeometry();
  virtual void applyRows() {}
  virtual void applyListIndex() {}
  virtual void applyPicture() {}
  virtual void applyValue() {}

  // The texts are drawn from now on.
  virtual void textsShown() {}

  ViewWindow& window_;
  Control& control_;
  bool toldToReaders_ = true;
  bool textsHeld_ = false;
};

// Left button clicks and double clicks of a label, an image or a shape: a press and release over
// the widget clicks; the second press of a double click double-clicks (after the first click).
class ClickTracker {
 public:
  void press(QMouseEvent* e);
  // True when the release completes a click.
  bool release(QMouseEvent* e, const QWidget* w);
  // True for a left double click.
  bool doubleClick(QMouseEvent* e);

 private:
  bool pressed_ = false;
};

// A label or a picture. One that the player clicks is also reached with Tab and clicked with
// Enter or Space (a double click where that is its only event), and a screen reader knows it as
// a button with its caption (a picture: its name, or its caption label's) and a press action.
// A secret of the mouse (the title's eyes) and a window's heading are left to the mouse.
class LabelView : public QLabel, public ControlView {
 public:
  LabelView(ViewWindow& window, Control& control, QWidget* parent);
  QWidget* widget() override { return this; }
  // Clicked with the keys and by a screen reader: it has a click or a double click, and it is
  // not for the mouse alone.
  bool keyboardClickable() const { return keyboardClickable_; }
  // The heading of its window, for a screen reader.
  bool heading() const { return heading_; }
  // Its click, or its double click when it has only that.
  void activate();

 protected:
  void textsShown() override { applyCaption(); }
  void applyCaption() override;
  void applyColors() override;
  void applyFont() override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void changeEvent(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  // The keyboard's focus is marked by a ring around the control in its own colour: the style's
  // focus frame, shown once the player moves around with the keys.
  void showFocusMark(bool show);

  // A caption whose characters would run into the box or button beside it is set a little
  // closer, so that it ends a few pixels before it as the captions ending in a colon do; its
  // face, size and colour stay. Measuring asks for the fonts: while the texts wait for the first
  // frame, it waits too.
  void keepClearOfNeighbour(const QString& text);
  ClickTracker clicks_;
  const bool keyboardClickable_;
  const bool heading_;
  QPointer<QFocusFrame> focusMark_;
  // The height of a line the label is sized for in its font, and whether the face sets its lines
  // taller than that; worked out at the first paint after the font changes (-1 until then).
  qreal designedLine_ = -1;
  bool tallLines_ = false;
};

// An image: its picture at its own size, or stretched over the control's rectangle. The file is
// decoded only when the image is on screen.
class ImageView : public LabelView {
 public:
  ImageView(ViewWindow& window, Control& control, QWidget* parent);

 protected:
  void applyCaption() override {}
  void applyColors() override {}
  void applyGeometry() override;
  void applyPicture() override;
  void showEvent(QShowEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  void decode();
  std::string path_;
  bool stretch_ = false;
  bool decoded_ = true;
  qreal ratio_ = 1;  // the device pixel ratio the picture was decoded for
};

// A filled circle in the control's back colour, centred in its rectangle.
class ShapeView : public QWidget, public ControlView {
 public:
  ShapeView(ViewWindow& window, Control& control, QWidget* parent);
  QWidget* widget() override { return this; }

 protected:
  void applyColors() override { update(); }
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;

 private:
  ClickTracker clicks_;
};

class ButtonView : public QPushButton, public ControlView {
 public:
  ButtonView(ViewWindow& window, Control& control, QWidget* parent);
  QWidget* widget() override { return this; }

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void applyCaption() override;
  void applyColors() override;
};

// The rows of a list as its widget shows them: the control's own rows, read where they are (no
// copy), of which the view knows the count it was last told.
class RowsModel : public QAbstractListModel {
 public:
  RowsModel(const ViewWindow& window, const Control& control, QObject* parent)
      : QAbstractListModel(parent), window_(window), control_(control) {}
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  // Tells the view of the control's rows now, of which only rows [first, end) (and any past the
  // count it knew) may have changed unless `all`. Rows that came or went are inserted or removed,
  // rewritten rows announced with one dataChanged; when most of the list came or went the model
  // is reset instead.
  void take(std::size_t first, std::size_t end, bool all);

 private:
  const ViewWindow& window_;
  const Control& control_;
  std::size_t count_ = 0;  // the rows the view knows of
};

// A list box. Rows written by the game are shown in one go when the handler that wrote them
// returns (its window gathers the lists that wait), so filling a list costs one pass over it.
class ListView : public QListView, public ControlView {
 public:
  ListView(ViewWindow& window, Control& control, QWidget* parent);
  QWidget* widget() override { return this; }
  RowsModel& rows() { return *model_; }

  void applyRowsWritten(std::size_t first, std::size_t end) override;
  bool waiting() const override { return pending_; }
  void flush() override;

 protected:
  void applyColors() override;
  void applyRows() override;
  void applyListIndex() override;
  void focusInEvent(QFocusEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;

 private:
  RowsModel* model_;
  bool pending_ = false;  // changes wait for flush()
  bool all_ = false;      // every row may have changed, or the list was cleared
  // The rows written since the last flush, [first, end) (empty for none).
  std::size_t writtenFirst_ = 0, writtenEnd_ = 0;
  bool afterDoubleClick_ = false;  // the release of a double click clicks no row
};

// A single-line text box.
class LineView : public QLineEdit, public ControlView {
 public:
  LineView(ViewWindow& window, Control& control, QWidget* parent);
  QWidget* widget() override { return this; }

 protected:
  void applyCaption() override;
  void applyColors() override;
};

// A multi-line text box.
class TextView : public QPlainTextEdit, public ControlView {
 public:
  TextView(ViewWindow& window, Control& control, QWidget* parent);
  QWidget* widget() override { return this; }

 protected:
  void applyCaption() override;
  void applyColors() override;

 private:
  bool syncing_ = false;
};

class FrameView : public QGroupBox, public ControlView {
 public:
  FrameView(ViewWindow& window, Control& control, QWidget* parent);
  QWidget* widget() override { return this; }

 protected:
  void applyCaption() override;
  void applyColors() override;
};

// A check box whose mark follows the control's value; the player's click toggles the control.
class CheckView : public QCheckBox, public ControlView {
 public:
  CheckView(ViewWindow& window, Control& control, QWidget* parent);
  QWidget* widget() override { return this; }

 protected:
  void applyCaption() override;
  void applyColors() override;
  void applyValue() override;
  void keyPressEvent(QKeyEvent* e) override;
  void nextCheckState() override {}
};

// The widget for a control, a child of parent.
ControlView* createView(ViewWindow& window, Control& control, QWidget* parent);

}  // namespace thl
