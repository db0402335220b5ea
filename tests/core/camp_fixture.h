// A new game at the camp, with helpers to look at its panels and to come back to it.
#pragma once

#include <string>

#include "camp/camp_screen.h"
#include "fixture.h"

namespace thl::test {

class CampFixture : public GameTest {
 protected:
  void SetUp() override { startNewGame(); }
  CampScreen& camp() { return loaded<CampScreen>("营地"); }
  // The names of the panels shown, e.g. "Frame1".
  std::string visiblePanel() {
    std::string out;
    for (Control* f : {&camp().Frame1, &camp().Frame2, &camp().Frame3, &camp().Frame4})
      if (f->visible()) out += f->name();
    return out;
  }
  // Reloads the camp, as when coming back to it.
  void reenter() {
    game->unload("营地");
    game->show("营地");
  }
};

}  // namespace thl::test
