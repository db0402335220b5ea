// Times the player screen with a full bag on the Qt front end: 32,767 foods and 32,767 props.
// Each time runs from the handler's start until both lists of the window have painted.
// Prints one line per round:
//   show MS   the player screen shown from the camp, both lists filled
//   eat MS    the first food eaten: the bag closes up and both lists are written again
// Usage: thl_player_probe ROUNDS
#include <QAbstractScrollArea>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app_setup.h"
#include "paint_watch.h"
#include "platform/game.h"
#include "player/items.h"
#include "player/player_screen.h"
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

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  thl::setupApplicationFonts();
  QApplication::setQuitOnLastWindowClosed(false);
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

  thl::QtHost host;
  thl::Game game(host, THL_APP_DIR);
  thl::registerScreens(game);
  thl::GameState& s = game.state;
  thl::BuildItems(s);
  s.PlayerName = "小明";
  s.Level = 12;
  s.Exp = 345;
  s.Hunger = s.Thirst = s.Health = 900;

  QElapsedTimer timer;
  thl::bench::PaintWatch foods, props;
  // Runs a handler, then the event loop until both lists have painted.
  const auto timed = [&](const std::function<void()>& handler, thl::PlayerScreen*& player) {
    foods.painted = props.painted = false;
    timer.start();
    host.run(handler);
    player = game.find<thl::PlayerScreen>(thl::PlayerScreen::kName);
    auto* a = qobject_cast<QAbstractScrollArea*>(host.widget(player->List1));
    auto* b = qobject_cast<QAbstractScrollArea*>(host.widget(player->List2));
    a->viewport()->installEventFilter(&foods);
    b->viewport()->installEventFilter(&props);
    a->viewport()->update();
    b->viewport()->update();
    while (!foods.painted || !props.painted)
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
  };

  for (int r = 0; r <= rounds; ++r) {  // round 0 warms up
    fillBag(s);
    thl::PlayerScreen* player = nullptr;
    const double show = timed([&] { game.show(thl::PlayerScreen::kName); }, player);
    const double eat = timed([&] { player->List1.dblClickRow(0); }, player);
    if (s.BagFoodCount != kBag - 1) {
      std::fprintf(stderr, "the first food was not eaten\n");
      return 1;
    }
    host.run([&] { game.unload(thl::PlayerScreen::kName); });
    if (r == 0) continue;
    std::printf("show %.3f\neat %.3f\n", show, eat);
    std::fflush(stdout);
  }
  host.quit();
  return 0;
}
