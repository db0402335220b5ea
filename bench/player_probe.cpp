// Times the player screen with a full bag on the Qt front end, 32,767 foods and 32,767 props,
// against its floor: a bare window showing the same picture, with two QListViews over
// QStringListModels of the same rows. Both are drawn in the game's own style with its fonts, as
// the game shows them, and both decode their picture as they are shown.
// Each time runs from the handler's start until the lists have painted what changed and the work
// the change left queued (a late layout, a second paint) is done. Rounds alternate game and floor,
// so that a busy machine slows both alike. Prints one line per round:
//   show GAME_MS FLOOR_MS     the screen shown from the camp, both lists filled
//   eat GAME_MS FLOOR_MS      the first food eaten (the floor removes its row)
//   scroll GAME_MS FLOOR_MS   the food list scrolled to its end
// and the processor time of each, as "cpu-show GAME_MS FLOOR_MS" and so on. The game runs in a
// program folder of its own (the game's data, an empty save folder).
// Usage: thl_player_probe ROUNDS
#include <time.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QListView>
#include <QScrollBar>
#include <QStringListModel>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "app_setup.h"
#include "cpu_time.h"
#include "paint_watch.h"
#include "picture_window.h"
#include "platform/game.h"
#include "player/items.h"
#include "player/player_screen.h"
#include "program_folder.h"
#include "qt_host.h"

namespace {

constexpr int kBag = 32767;

void fillBag(thl::GameState& s) {
  s.BagFoodName.assign(kBag, "");
  s.BagFoodHunger.assign(kBag, 0);
  s.BagFoodThirst.assign(kBag, 0);
  s.BagItemName.assign(kBag, "");
  s.BagItemInfo.assign(kBag, "");
  for (int i = 0; i < kBag; ++i) {
    s.BagFoodName[i] = std::string(i % 3 == 0   ? "精*"
                                   : i % 3 == 1 ? "优*"
                                                : "良*") +
                       (i % 2 ? "牛肉罐头    " : "矿泉水      ");
    s.BagFoodHunger[i] = 20 + i % 50;
    s.BagFoodThirst[i] = i % 40 - 5;
    const int kind = i % 17;
    s.BagItemName[i] = s.ItemName[kind];
    s.BagItemInfo[i] = s.ItemInfo[kind];
  }
  s.BagFoodCount = kBag;
  s.BagItemCount = kBag;
}

QStringList shown(const std::vector<std::string>& rows, std::size_t from) {
  QStringList out;
  out.reserve(static_cast<qsizetype>(rows.size() - from));
  for (std::size_t i = from; i < rows.size(); ++i) out << QString::fromStdString(rows[i]);
  return out;
}

struct Time {
  double wall, cpu;
};

// The floor: the same picture and rows in a bare window with two plain list views.
struct Floor {
  std::unique_ptr<QWidget> window;
  QListView* foods = nullptr;
  QListView* props = nullptr;
  QStringListModel* foodRows = nullptr;
  QStringListModel* propRows = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  thl::setupApplicationFonts();
  thl::setupApplicationStyle();
  QApplication::setQuitOnLastWindowClosed(false);
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  QTemporaryDir folder;
  if (!folder.isValid() || !thl::makeOwnProgramFolder(folder.path(), QStringLiteral(THL_APP_DIR))) {
    std::fprintf(stderr, "thl_player_probe: cannot make a program folder\n");
    return 3;
  }

  thl::QtHost host;
  thl::Game game(host, folder.path().toStdString());
  thl::registerScreens(game);
  thl::GameState& s = game.state;
  thl::BuildItems(s);
  s.PlayerName = "小明";
  s.Level = 12;
  s.Exp = 345;
  s.Hunger = s.Thirst = s.Health = 900;

  QElapsedTimer timer;
  thl::bench::PaintWatch a, b;
  // Runs a change, then the event loop until the views named have painted, and on until the
  // events the change left have run without painting them again.
  const auto timed =
      [&](const std::function<void()>& change,
          const std::function<std::pair<QAbstractScrollArea*, QAbstractScrollArea*>()>& views) {
        a.painted = b.painted = false;
        const double cpu = thl::bench::cpuSeconds();
        timer.start();
        change();
        auto [x, y] = views();
        x->viewport()->installEventFilter(&a);
        if (y != nullptr) y->viewport()->installEventFilter(&b);
        b.painted = y == nullptr;
        while (!a.painted || !b.painted)
          QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        for (int quiet = 0; quiet < 2;) {
          a.painted = b.painted = false;
          QCoreApplication::processEvents();
          quiet = a.painted || b.painted ? 0 : quiet + 1;
        }
        return Time{static_cast<double>(timer.nsecsElapsed()) / 1e6,
                    (thl::bench::cpuSeconds() - cpu) * 1000};
      };
  auto lists = [&] {
    auto* player = game.find<thl::PlayerScreen>(thl::PlayerScreen::kName);
    return std::pair{qobject_cast<QAbstractScrollArea*>(host.widget(player->List1)),
                     qobject_cast<QAbstractScrollArea*>(host.widget(player->List2))};
  };

  for (int r = 0; r <= rounds; ++r) {  // round 0 warms up
    fillBag(s);
    const Time show = timed([&] { host.run([&] { game.show(thl::PlayerScreen::kName); }); }, lists);
    // The food list shows the change (the props' list is written again with the rows it has).
    const Time eat = timed(
        [&] {
          auto* player = game.find<thl::PlayerScreen>(thl::PlayerScreen::kName);
          host.run([player] { player->List1.dblClickRow(0); });
        },
        [&] {
          return std::pair{lists().first, nullptr};
        });
    if (s.BagFoodCount != kBag - 1) {
      std::fprintf(stderr, "the first food was not eaten\n");
      return 1;
    }
    const Time scroll = timed([&] { lists().first->verticalScrollBar()->setValue(1 << 30); },
                              [&] {
                                return std::pair{lists().first, nullptr};
                              });
    const QRect at = lists().first->geometry(), at2 = lists().second->geometry();
    const QSize size = host.window(*game.find(thl::PlayerScreen::kName))->size();
    const QString picture = QString::fromStdString(game.find(thl::PlayerScreen::kName)->picture());
    host.run([&] { game.unload(thl::PlayerScreen::kName); });

    fillBag(s);
    Floor f;
    const auto floorViews = [&] {
      return std::pair<QAbstractScrollArea*, QAbstractScrollArea*>{f.foods, f.props};
    };
    const Time floorShow = timed(
        [&] {
          f.window =
              std::make_unique<thl::bench::PictureWindow>(size.width(), size.height(), picture);
          f.foods = new QListView(f.window.get());
          f.props = new QListView(f.window.get());
          f.foods->setUniformItemSizes(true);
          f.props->setUniformItemSizes(true);
          f.foods->setGeometry(at);
          f.props->setGeometry(at2);
          f.foodRows = new QStringListModel(shown(s.BagFoodName, 0), f.window.get());
          f.propRows = new QStringListModel(shown(s.BagItemName, 0), f.window.get());
          f.foods->setModel(f.foodRows);
          f.props->setModel(f.propRows);
          f.window->show();
        },
        floorViews);
    // A bare program takes the eaten food's row out of its list; the props stay as they were.
    const Time floorEat =
        timed([&] { f.foodRows->removeRow(0); },
              [&] {
                return std::pair<QAbstractScrollArea*, QAbstractScrollArea*>{f.foods, nullptr};
              });
    const Time floorScroll =
        timed([&] { f.foods->verticalScrollBar()->setValue(1 << 30); },
              [&] {
                return std::pair<QAbstractScrollArea*, QAbstractScrollArea*>{f.foods, nullptr};
              });
    f.window.reset();
    QCoreApplication::processEvents();
    if (r == 0) continue;
    std::printf("show %.3f %.3f\neat %.3f %.3f\nscroll %.3f %.3f\n", show.wall, floorShow.wall,
                eat.wall, floorEat.wall, scroll.wall, floorScroll.wall);
    std::printf("cpu-show %.3f %.3f\ncpu-eat %.3f %.3f\ncpu-scroll %.3f %.3f\n", show.cpu,
                floorShow.cpu, eat.cpu, floorEat.cpu, scroll.cpu, floorScroll.cpu);
    std::fflush(stdout);
  }
  host.quit();
  return 0;
}
