/*
 * Backs the Qt test fixture: QtHostTest registers sandbox screens with the game and shows them,
 * failing the test when one does not load, and writes one-colour pictures into its temporary
 * folder. The free helpers send clicks through a widget's top-level QWindow as the window system
 * would, read list rows and drawn pixels, and run the event loop until timers have fired and
 * deferred deletions are done. answerNextBox polls for the next modal widget, records what it
 * shows, hands it to a callback and then clicks a button chosen by its text.
 */
#include "fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QInputDialog>
#include <QMessageBox>
#include <QPixmap>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <memory>
#include <stdexcept>

namespace thl::test {

QtHostTest::QtHostTest() {
  // Counting quits, rather than quitting, lets a test check the quit action without ending the
  // test program.
  host.setQuitAction([this] { ++quits; });
}

QtHostTest::~QtHostTest() = default;

void QtHostTest::add(const std::string& name, int width, int height, Sandbox::Build build,
                     Sandbox::Build onLoad) {
  // The lambda captures every argument by value, so each time the game creates this screen it gets
  // the same build and onLoad functions.
  game.registerScreen(name, [=](Game& g) {
    return std::make_shared<Sandbox>(g, name, width, height, build, onLoad);
  });
}

Sandbox& QtHostTest::show(const std::string& name, int width, int height, Sandbox::Build build,
                          Sandbox::Build onLoad) {
  add(name, width, height, std::move(build), std::move(onLoad));
  Screen* s = game.show(name);
  // A screen that did not load stops the test here, instead of crashing the test program.
  if (s == nullptr) {
    ADD_FAILURE() << name << " did not load";
    throw std::runtime_error(name + " did not load");
  }
  // The factory registered just above builds a Sandbox, which is what makes this cast hold.
  return *static_cast<Sandbox*>(s);
}

std::string QtHostTest::picture(const QString& name, int w, int h, QColor color) const {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(color);
  const QString path = dir.filePath(name);
  EXPECT_TRUE(image.save(path));
  return path.toStdString();
}

namespace {

QPoint pointIn(QWidget* w, QPoint at) {
  // A negative x is the default QPoint(-1, -1) and means the centre. The point is mapped into
  // window coordinates because the event goes to the window handle.
  return w->mapTo(w->window(), at.x() < 0 ? w->rect().center() : at);
}

}  // namespace

void click(QWidget* w, QPoint at) {
  QTest::mouseClick(w->window()->windowHandle(), Qt::LeftButton, {}, pointIn(w, at));
}

void doubleClick(QWidget* w, QPoint at) {
  QTest::mouseDClick(w->window()->windowHandle(), Qt::LeftButton, {}, pointIn(w, at));
}

QStringList rowsOf(const QAbstractItemView* list) {
  QStringList rows;
  const QAbstractItemModel* m = list->model();
  for (int i = 0; i < m->rowCount(); ++i) rows << m->index(i, 0).data().toString();
  return rows;
}

void letTimersRun(int rounds) {
  int fired = 0;
  QTimer witness;
  QObject::connect(&witness, &QTimer::timeout, [&fired] { ++fired; });
  witness.start(20);
  EXPECT_TRUE(QTest::qWaitFor([&] { return fired >= rounds; }, 60000));
}

void settleDeletions() {
  QCoreApplication::processEvents();
  // processEvents alone does not run the DeferredDelete events posted by deleteLater, so they are
  // sent here explicitly.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QColor pixel(QWidget* window, int x, int y) {
  return window->grab().toImage().pixelColor(x, y);
}

QTimer* answerNextBox(const QString& button, SeenBox* seen, std::function<void(QWidget*)> act) {
  auto* poll = new QTimer(qApp);
  // The counter is shared so that every tick of the timer adds to the same count; 500 ticks at 10
  // ms each is the give-up point.
  auto waited = std::make_shared<int>(0);
  QObject::connect(poll, &QTimer::timeout, poll, [=] {
    QWidget* box = QApplication::activeModalWidget();
    if (box == nullptr) {
      if (++*waited > 500) poll->deleteLater();  // five seconds: no box came
      return;
    }
    // The timer stops before act runs or a button is clicked, so a second box opened by either is
    // not answered by this timer.
    poll->stop();
    poll->deleteLater();
    if (seen != nullptr) {
      seen->title = box->windowTitle();
      seen->parent = box->parentWidget();
      if (auto* m = qobject_cast<QMessageBox*>(box)) {
        seen->text = m->text();
        seen->hasIcon = m->icon() != QMessageBox::NoIcon || !m->iconPixmap().isNull();
      } else if (auto* d = qobject_cast<QInputDialog*>(box)) {
        seen->text = d->labelText();
      }
      for (QAbstractButton* b : box->findChildren<QAbstractButton*>())
        if (b->isVisible()) seen->buttons << b->text();
    }
    if (act) act(box);
    // With no button text, the box is only recorded and handed to act; it stays open.
    if (button.isEmpty()) return;
    for (QAbstractButton* b : box->findChildren<QAbstractButton*>()) {
      if (b->text() == button) {
        b->click();
        return;
      }
    }
    ADD_FAILURE() << "the box has no button " << button.toStdString();
    // When no button matches, the box is closed so that the modal call waiting on it can return.
    box->close();
  });
  poll->start(10);
  return poll;
}

}  // namespace thl::test
