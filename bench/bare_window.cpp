// The yardsticks for the title screen: a bare Qt window showing a 900 x 600 JPEG, reporting
// "shown" on its standard output once it has been painted.
//   thl_bare_window BACKGROUND
// With "idle", it runs the title screen's two animations the barest way Qt allows (a picture
// swapped among four decoded JPEGs every 350 ms, a line of text moved left every 40 ms) and
// reports the processor time it used over SECONDS, counted from 2 s after the first paint
// ("cpu SECONDS"): the floor for the game's own title screen.
//   thl_bare_window BACKGROUND idle SECONDS PICTURE1 PICTURE2 PICTURE3 PICTURE4
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPixmap>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "cpu_time.h"

namespace {

class FirstPaint : public QObject {
 public:
  explicit FirstPaint(std::function<void()> done) : done_(std::move(done)) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && done_) {
      QTimer::singleShot(0, [d = std::move(done_)] { d(); });
      done_ = nullptr;
    }
    return false;
  }

 private:
  std::function<void()> done_;
};

void say(const char* line) {
  std::printf("%s\n", line);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const bool idle = argc >= 8 && std::strcmp(argv[2], "idle") == 0;
  QLabel window;
  window.setPixmap(QPixmap(QString::fromUtf8(argc > 1 ? argv[1] : "")));
  window.setAlignment(Qt::AlignLeft | Qt::AlignTop);
  window.setFixedSize(900, 600);

  // The animations exist only when asked for: the start-up yardstick stays a bare window.
  std::vector<QPixmap> pictures;
  QTimer swap, scroll;
  int twips = 13320;  // the line's left edge
  if (idle) {
    for (int i = 4; i < 8; ++i) pictures.emplace_back(QString::fromUtf8(argv[i]));
    auto* flicker = new QLabel(&window);
    flicker->move(380, 0);
    auto* line = new QLabel(QStringLiteral("欢迎来到拓荒录！"), &window);
    QPalette yellow = line->palette();
    yellow.setColor(QPalette::WindowText, Qt::yellow);
    line->setPalette(yellow);
    line->setGeometry(888, 560, 273, 17);
    QObject::connect(&swap, &QTimer::timeout, [&pictures, flicker] {
      flicker->setPixmap(pictures[static_cast<std::size_t>(std::rand()) % pictures.size()]);
      flicker->adjustSize();
    });
    QObject::connect(&scroll, &QTimer::timeout, [&twips, line] {
      twips = twips - 40 < -4000 ? 14000 : twips - 40;
      line->move(twips / 15, 560);
    });
    swap.start(350);
    scroll.start(40);
  }

  const int seconds = idle ? std::atoi(argv[3]) : 0;
  FirstPaint watch([idle, seconds] {
    say("shown");
    if (!idle) {
      QCoreApplication::exit(0);
      return;
    }
    QTimer::singleShot(2000, [seconds] {
      const double start = thl::bench::cpuSeconds();
      QTimer::singleShot(seconds * 1000, [start] {
        std::printf("cpu %.4f\n", thl::bench::cpuSeconds() - start);
        std::fflush(stdout);
        QCoreApplication::exit(0);
      });
    });
  });
  window.installEventFilter(&watch);
  window.show();
  return QApplication::exec();
}
