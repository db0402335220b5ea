// Times filling a list box of the game on the Qt front end, through a real screen window, against
// a bare QListWidget given the same rows. Each time runs from the first row written until the
// list's window has painted the rows. Rounds alternate game and bare list, so that a busy machine
// slows both alike. Prints one line per round and measure:
//   fill GAME_MS BARE_MS     32,767 rows into an empty list
//   refill GAME_MS BARE_MS   the bag drops its first row: rows shift up, the last turns blank
// Usage: thl_list_probe ROUNDS
#include <QAbstractScrollArea>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QListWidget>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app_setup.h"
#include "paint_watch.h"
#include "platform/game.h"
#include "platform/screen.h"
#include "qt_host.h"

namespace {

constexpr int kRows = 32767;

// A screen holding one list, the size of the bag's.
class ListScreen : public thl::Screen {
 public:
  explicit ListScreen(thl::Game& game)
      : Screen(game, "列表", "列表", 9000, 9000), list(addList("List1", {360, 360, 8280, 8280})) {}
  thl::Control& list;
};

using thl::bench::PaintWatch;

// Runs the event loop until the widget has been painted; returns the milliseconds since the
// timer started. The widget is marked for painting too, in case nothing it shows changed (a list
// that was empty already): that merges with the paint a change asks for.
double untilPainted(QWidget* w, PaintWatch& watch, const QElapsedTimer& timer) {
  w->update();
  while (!watch.painted) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// The rows as the bag writes them.
std::vector<std::string> bagRows() {
  std::vector<std::string> rows;
  rows.reserve(kRows);
  for (int i = 0; i < kRows; ++i) {
    rows.push_back(std::to_string(i + 1) + "  " + (i % 2 ? "精*牛肉罐头    " : "良*矿泉水      ") +
                   "饥饿值+" + std::to_string(120 + i % 7) + " 口渴值" +
                   std::to_string(-5 + i % 11));
  }
  return rows;
}

QStringList qrows(const std::vector<std::string>& rows, std::size_t from) {
  QStringList out;
  out.reserve(static_cast<qsizetype>(rows.size()));
  for (std::size_t i = from; i < rows.size(); ++i) out << QString::fromStdString(rows[i]);
  if (from > 0) out << QString();
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  thl::setupApplicationFonts();
  QApplication::setQuitOnLastWindowClosed(false);
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const std::vector<std::string> rows = bagRows();

  thl::QtHost host;
  thl::Game game(host, QCoreApplication::applicationDirPath().toStdString());
  game.registerScreen("列表", [](thl::Game& g) { return std::make_shared<ListScreen>(g); });
  auto* screen = static_cast<ListScreen*>(game.show("列表"));
  thl::Control& list = screen->list;
  auto* gameView = qobject_cast<QAbstractScrollArea*>(host.widget(list));
  PaintWatch gameWatch;
  gameView->viewport()->installEventFilter(&gameWatch);
  host.window(*screen)->move(20, 20);

  QWidget bareWindow;
  bareWindow.setFixedSize(600, 600);
  auto* bare = new QListWidget(&bareWindow);
  bare->setGeometry(24, 24, 552, 552);
  PaintWatch bareWatch;
  bare->viewport()->installEventFilter(&bareWatch);
  bareWindow.move(660, 20);
  bareWindow.show();

  QElapsedTimer timer;
  // Game list: runs a handler, then waits for the paint.
  const auto gameStep = [&](const std::function<void()>& write) {
    gameWatch.painted = false;
    timer.start();
    host.run(write);
    return untilPainted(gameView->viewport(), gameWatch, timer);
  };
  const auto bareStep = [&](std::size_t from) {
    bareWatch.painted = false;
    timer.start();
    bare->clear();
    if (from != std::string::npos) bare->addItems(qrows(rows, from));
    return untilPainted(bare->viewport(), bareWatch, timer);
  };
  const auto fill = [&] {
    for (std::size_t i = 0; i < rows.size(); ++i) list.setRow(i, rows[i]);
  };
  const auto dropFirst = [&] {
    for (std::size_t i = 0; i + 1 < rows.size(); ++i) list.setRow(i, rows[i + 1]);
    list.setRow(rows.size() - 1, "");
  };

  for (int r = 0; r <= rounds; ++r) {  // round 0 warms up
    gameStep([&] { list.clearRows(); });
    const double gameFill = gameStep(fill);
    bareStep(std::string::npos);
    const double bareFill = bareStep(0);
    const double gameRefill = gameStep(dropFirst);
    const double bareRefill = bareStep(1);
    if (r == 0) continue;
    std::printf("fill %.3f %.3f\nrefill %.3f %.3f\n", gameFill, bareFill, gameRefill, bareRefill);
    std::fflush(stdout);
  }
  host.quit();
  return 0;
}
