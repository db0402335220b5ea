// The yardstick for the start-up time: a bare Qt window showing a 900 x 600 JPEG, reporting
// "shown" on its standard output once it has been painted.
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPixmap>
#include <QTimer>
#include <cstdio>

namespace {

class FirstPaint : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && !done_) {
      done_ = true;
      QTimer::singleShot(0, [] {
        std::printf("shown\n");
        std::fflush(stdout);
        QCoreApplication::exit(0);
      });
    }
    return false;
  }

 private:
  bool done_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QLabel window;
  window.setPixmap(QPixmap(QString::fromUtf8(argc > 1 ? argv[1] : "")));
  window.setFixedSize(900, 600);
  FirstPaint watch;
  window.installEventFilter(&watch);
  window.show();
  return QApplication::exec();
}
