// A program folder of its own for a copy of the game that a test or the benchmark starts.
#pragma once

#include <QString>

namespace thl {

// Makes the empty folder `folder` a program folder: a link to the game's data in the program
// folder `from` and an empty save folder. A game being played from `from` meanwhile holds that
// folder's saves, and a second copy there would only bring it to the front. False when the folder
// cannot be made.
bool makeOwnProgramFolder(const QString& folder, const QString& from);

}  // namespace thl
