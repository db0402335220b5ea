/*
 * Builds a headless game whose food table has 32,767 rows and shows the map screen. Each round
 * then times one scripted exploration click and one level-3 food box, and the medians of the
 * rounds are returned. The answers and random draws are queued on the host before each click.
 */
#include "world_bench.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <vector>

#include "camp/tasks.h"
#include "exploration/explore.h"
#include "exploration/map_screen.h"
#include "platform/game.h"
#include "platform/headless_host.h"
#include "player/food_boxes.h"
#include "player/items.h"
#include "stats.h"

namespace thl::bench {

namespace {

using Clock = std::chrono::steady_clock;

double ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

}  // namespace

WorldTimings measureWorld(int rounds) {
  HeadlessHost host;
  Game game(host, std::filesystem::temp_directory_path());
  GameState& s = game.state;
  BuildItems(s);
  BuildTasks(s);
  Empet(s);
  s.PlayerName = "林小雨";
  // 32,766 foods of level 1 and, last, one of level 3.
  s.FoodName.assign(32767, "压缩饼干    ");
  s.FoodHunger.assign(32767, 20);
  s.FoodThirst.assign(32767, 5);
  // Row 0 stays empty, as in a table that was read, so the count of 32,766 covers rows 1 to
  // 32,766.
  s.FoodName[0].clear();
  s.FoodHunger[32766] = 180;
  s.FoodCount = 32766;
  game.registerScreen(MapScreen::kName, [](Game& g) { return std::make_shared<MapScreen>(g); });
  MapScreen& map = *static_cast<MapScreen*>(game.show(MapScreen::kName));

  std::vector<double> explore, box;
  for (int i = 0; i < rounds; ++i) {
    // The city centre: roll 1000 gives two finds, materials and gold.
    host.answers = {Answer::Yes};
    host.randoms = {0.9995, 0.85, 0.5, 0.95, 0.5};
    auto t0 = Clock::now();
    map.Image4.click();
    explore.push_back(ms(Clock::now() - t0));
    // A draw left over means the exploration took another path than the one planned, so its time
    // would not be comparable.
    if (!host.randoms.empty()) throw std::runtime_error("the exploration did not draw as planned");

    const int before = s.BagFoodCount;
    t0 = Clock::now();
    FoodBox3(game);
    box.push_back(ms(Clock::now() - t0));
    // The box must add exactly one food to the bag; anything else means it did not find its row.
    if (s.BagFoodCount != before + 1) throw std::runtime_error("the food box gave nothing");
  }
  // With rounds of 0 or less, both vectors stay empty and median gives 0.
  return {median(explore), median(box)};
}

}  // namespace thl::bench
