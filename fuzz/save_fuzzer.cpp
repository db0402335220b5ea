// The saved-game reader. One input holds the files of a saved game in the order of kSaveFiles
// (ID, IDL, IDF, IDT) and then the check file ID.sum, separated by the byte 0xFF, which no GBK
// text holds; with fewer separators the files after the last part are missing. The files are read
// as the title screen reads them. Whatever loads must save, and load again to the same state.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "camp/tasks.h"
#include "fuzz_util.h"
#include "platform/game.h"
#include "platform/headless_host.h"
#include "platform/record.h"
#include "player/items.h"
#include "state/saves.h"

namespace {

using thl::GameState;
using thl::fuzz::fail;

constexpr char kSeparator = '\xff';

// The state as the title screen leaves it before a saved game is read into it.
GameState titleState() {
  GameState s;
  thl::BuildItems(s);
  thl::BuildTasks(s);
  thl::Empet(s);
  return s;
}

// True when texts of the saved game cannot be written again, for known findings alone.
bool onlyKnownMisfits(const GameState& s) {
  bool misfit = false;
  auto check = [&](const std::string& t) {
    if (thl::fitsRecord(t)) return true;
    misfit = true;
    return thl::fuzz::misfitIsKnown(t);
  };
  bool known = check(s.PlayerName);
  for (const auto* texts : {&s.BagItemName, &s.BagItemInfo, &s.BagFoodName})
    for (const std::string& t : *texts) known = check(t) && known;
  return misfit && known;
}

const char* when = "";  // what the two states compared are, for the message

template <class T>
void same(const T& first, const T& second, const char* field) {
  if (!(first == second)) fail(std::string(field) + " differs " + when);
}

// Every field the saved game holds.
void sameSavedFields(const GameState& a, const GameState& b, const char* what) {
  when = what;
  same(a.Hunger, b.Hunger, "Hunger");
  same(a.Thirst, b.Thirst, "Thirst");
  same(a.Health, b.Health, "Health");
  same(a.Power, b.Power, "Power");
  same(a.Gold, b.Gold, "Gold");
  same(a.PlayerName, b.PlayerName, "PlayerName");
  same(a.Luck, b.Luck, "Luck");
  same(a.CampDurability, b.CampDurability, "CampDurability");
  same(a.Concealment, b.Concealment, "Concealment");
  same(a.Survivors, b.Survivors, "Survivors");
  same(a.CampLevel, b.CampLevel, "CampLevel");
  same(a.Materials, b.Materials, "Materials");
  same(a.Day, b.Day, "Day");
  same(a.Hour, b.Hour, "Hour");
  same(a.Minute, b.Minute, "Minute");
  same(a.Level, b.Level, "Level");
  same(a.Exp, b.Exp, "Exp");
  same(a.SleptFlag, b.SleptFlag, "SleptFlag");
  same(a.InBattle, b.InBattle, "InBattle");
  same(a.KillCount, b.KillCount, "KillCount");
  same(a.ExploreCount, b.ExploreCount, "ExploreCount");
  same(a.PlaceExplores, b.PlaceExplores, "PlaceExplores");
  same(a.SoundOff, b.SoundOff, "SoundOff");
  same(a.BagItemCount, b.BagItemCount, "BagItemCount");
  same(a.BagItemName, b.BagItemName, "BagItemName");
  same(a.BagItemInfo, b.BagItemInfo, "BagItemInfo");
  same(a.BagFoodCount, b.BagFoodCount, "BagFoodCount");
  same(a.BagFoodName, b.BagFoodName, "BagFoodName");
  same(a.BagFoodHunger, b.BagFoodHunger, "BagFoodHunger");
  same(a.BagFoodThirst, b.BagFoodThirst, "BagFoodThirst");
  same(a.TaskDone, b.TaskDone, "TaskDone");
  same(a.TaskOpen, b.TaskOpen, "TaskOpen");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static thl::HeadlessHost host;
  static thl::Game game(host, thl::fuzz::scratchFolder());

  // Nothing of the previous run stays in memories/.
  const auto memories = game.appPath() / "memories";
  for (const auto& entry : thl::fuzz::fs::directory_iterator(memories))
    thl::fuzz::fs::remove_all(entry.path());
  const char* files[] = {thl::kSaveFiles[0], thl::kSaveFiles[1], thl::kSaveFiles[2],
                         thl::kSaveFiles[3], thl::kSaveCheckFile};
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  for (std::size_t f = 0; f < std::size(files); ++f) {
    const std::size_t cut =
        f + 1 < std::size(files) ? rest.find(kSeparator) : std::string_view::npos;
    thl::fuzz::writeBytes(game.path(files[f]), rest.substr(0, cut));
    if (cut == std::string_view::npos) break;
    rest.remove_prefix(cut + 1);
  }

  game.state = titleState();
  GameState loaded = titleState();
  std::string error;
  if (!thl::ReadSave(game, loaded, &error)) {
    if (error.empty()) fail("a damaged save is refused without a message");
    sameSavedFields(loaded, titleState(), "in a state that a refused save should leave untouched");
    return 0;
  }
  game.state = loaded;
  // A survivor who has died is never saved; the rest of such a game must still come back whole.
  if (loaded.Health < 1 && !loaded.InBattle) {
    if (thl::WriteSave(game, &error) != thl::SaveResult::NotSaved || error.empty())
      fail("a survivor whose health is below 1 was saved");
    loaded.Health = 1;
    game.state.Health = 1;
  }
  if (thl::WriteSave(game, &error) != thl::SaveResult::Saved) {
    if (onlyKnownMisfits(loaded)) return 0;
    fail("a saved game that loads cannot be saved: " + error);
  }
  game.state = titleState();
  GameState again = titleState();
  if (!thl::ReadSave(game, again, &error)) fail("a game just saved does not load: " + error);
  sameSavedFields(loaded, again, "after saving and loading again");
  return 0;
}
