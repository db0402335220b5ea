// The survivor's name: what a name may hold so that the saved game can keep it. One check for
// every place a name is typed (a new game, the rename card, the console).
#pragma once

#include <string_view>

namespace thl {

enum class NameProblem {
  None,
  Empty,
  TooLong,     // more than 8 characters
  CannotSave,  // a double quote, a line break, or a character that GBK cannot hold
};

NameProblem CheckName(std::string_view name);

// What the player is told about a name that cannot be used (empty for None and Empty, which the
// game treats as a cancel).
const char* NameMessage(NameProblem problem);

}  // namespace thl
