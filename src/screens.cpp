/*
 * Registers one factory per screen under that screen's name. Each factory takes the Game and
 * returns a new shared screen, so a screen can be created when its name is asked for. Ten screens
 * are registered: title, clock, camp, map, combat, sleep, player, settings, help and console.
 */
#include <memory>

#include "camp/camp_screen.h"
#include "clock/clock_screen.h"
#include "clock/sleep_screen.h"
#include "combat/combat_screen.h"
#include "console/console_screen.h"
#include "exploration/map_screen.h"
#include "frontend/help_screen.h"
#include "frontend/settings_screen.h"
#include "frontend/title_screen.h"
#include "platform/game.h"
#include "player/player_screen.h"

namespace thl {

void registerScreens(Game& game) {
  game.registerScreen(TitleScreen::kName, [](Game& g) { return std::make_shared<TitleScreen>(g); });
  game.registerScreen(ClockScreen::kName, [](Game& g) { return std::make_shared<ClockScreen>(g); });
  game.registerScreen(CampScreen::kName, [](Game& g) { return std::make_shared<CampScreen>(g); });
  game.registerScreen(MapScreen::kName, [](Game& g) { return std::make_shared<MapScreen>(g); });
  game.registerScreen(CombatScreen::kName,
                      [](Game& g) { return std::make_shared<CombatScreen>(g); });
  game.registerScreen(SleepScreen::kName, [](Game& g) { return std::make_shared<SleepScreen>(g); });
  // The player screen's name is also the value its load writes into ReturnScreen.
  game.registerScreen(PlayerScreen::kName,
                      [](Game& g) { return std::make_shared<PlayerScreen>(g); });
  game.registerScreen(SettingsScreen::kName,
                      [](Game& g) { return std::make_shared<SettingsScreen>(g); });
  game.registerScreen(HelpScreen::kName, [](Game& g) { return std::make_shared<HelpScreen>(g); });
  game.registerScreen(ConsoleScreen::kName,
                      [](Game& g) { return std::make_shared<ConsoleScreen>(g); });
}

}  // namespace thl
