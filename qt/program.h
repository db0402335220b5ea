// The whole program around the game: fonts, icon, host, screens, the title screen, the event loop.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace thl {

class QtHost;

struct ProgramHooks {
  // Called once, right after the title window has been painted for the first time.
  std::function<void(QtHost&, QWidget*)> titleShown;
};

// Starts the application and runs the game until the player quits; returns the exit code. The
// program folder is the executable's own, unless appDir is given.
int runProgram(int argc, char** argv, const ProgramHooks& hooks = {}, const QString& appDir = {});

// Makes the empty folder `folder` a program folder of its own for a copy of the game that a test
// or the benchmark starts: a link to the game's data in the program folder `from` and an empty
// save folder. A game being played from `from` meanwhile holds that folder's saves, and a second
// copy there would only bring it to the front. False when the folder cannot be made.
bool makeOwnProgramFolder(const QString& folder, const QString& from);

// The game in a running application: finds its data beside the program or in the installed data
// folder (without it, says so in a box and returns 1), chooses the save folder, shows the title
// screen and runs the event loop until the player quits.
int startGame(QtHost& host, const QString& programFolder, const ProgramHooks& hooks = {});

}  // namespace thl
