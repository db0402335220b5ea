// The whole program around the game: fonts, icon, host, screens, the title screen, the event loop.
#pragma once

#include <QString>

namespace thl {

class QtHost;

// Starts the application and runs the game until the player quits; returns the exit code. The
// program folder is the executable's own, unless appDir is given.
int runProgram(int argc, char** argv, const QString& appDir = {});

// The game in a running application: finds its data beside the program or in the installed data
// folder (without it, says so in a box and returns 1), chooses the save folder, shows the title
// screen and runs the event loop until the player quits.
int startGame(QtHost& host, const QString& programFolder);

}  // namespace thl
