#include <memory>

#include "platform/game.h"

namespace thl {

void registerScreens(Game& /*game*/) {}

}  // namespace thl
