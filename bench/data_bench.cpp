#include "data_bench.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "camp/tasks.h"
#include "platform/game.h"
#include "platform/headless_host.h"
#include "platform/text.h"
#include "player/items.h"
#include "state/food_table.h"
#include "state/saves.h"
#include "stats.h"

namespace thl::bench {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

void fillBag(GameState& s, int count) {
  BuildItems(s);
  BuildTasks(s);
  Empet(s);
  s.PlayerName = "林小雨";
  for (int i = 0; i < count; ++i) {
    const auto item = static_cast<std::size_t>(i % 17);
    s.BagItemName.push_back(s.ItemName[item]);
    s.BagItemInfo.push_back(s.ItemInfo[item]);
    s.BagFoodName.push_back(i % 2 ? "精*牛肉罐头    " : "良*矿泉水      ");
    s.BagFoodHunger.push_back(120 + i % 7);
    s.BagFoodThirst.push_back(-5 + i % 11);
  }
  s.BagItemCount = static_cast<std::int16_t>(count);
  s.BagFoodCount = static_cast<std::int16_t>(count);
}

}  // namespace

DataTimings measureData(const fs::path& folder, int bag, int foodRows, int rounds) {
  const fs::path dir = folder / ("thl-bench-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "memories");
  fs::create_directories(dir / "date/game");
  {
    std::ofstream table(dir / "date/game/eatting.qrsv", std::ios::binary);
    for (int r = 0; r < foodRows; ++r) {
      table << *utf8ToGbk(r % 2 ? "红烧牛肉罐头      " : "矿泉水         ")
            << (r % 3 ? "  80" : " -15") << (r % 5 ? "  20" : " 100") << "\r\n";
    }
  }

  HeadlessHost host;
  std::vector<double> save, load, food;
  {
    Game game(host, dir);
    fillBag(game.state, bag);
    for (int i = 0; i < rounds; ++i) {
      std::string error;
      auto t0 = Clock::now();
      if (WriteSave(game, &error) != SaveResult::Saved)
        throw std::runtime_error("save failed: " + error);
      save.push_back(ms(Clock::now() - t0));

      GameState loaded;
      t0 = Clock::now();
      if (!ReadSave(game, loaded, &error)) throw std::runtime_error("load failed: " + error);
      load.push_back(ms(Clock::now() - t0));
      if (loaded.BagItemCount != bag || loaded.BagFoodCount != bag)
        throw std::runtime_error("the saved bag did not come back whole");

      FoodRows rows;
      t0 = Clock::now();
      if (!ReadFoodTable(game.path(kFoodTablePath), rows, &error))
        throw std::runtime_error("food table: " + error);
      food.push_back(ms(Clock::now() - t0));
      if (rows.name.size() != static_cast<std::size_t>(foodRows) + 1)
        throw std::runtime_error("food table rows missing");
    }
  }
  fs::remove_all(dir);
  return {median(save), median(load), median(food)};
}

}  // namespace thl::bench
