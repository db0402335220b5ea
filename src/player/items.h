// The item catalogue: every prop the game knows.
#pragma once

#include "state/game_state.h"

namespace thl {

// Fills ItemName, ItemInfo, ItemPrice, ItemInShop (indices 0..17) and ItemKinds.
void BuildItems(GameState& s);

}  // namespace thl
