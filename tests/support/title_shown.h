// A word from the running game when its title has been drawn, for the tests and the benchmark
// that start the whole program (runProgram or startGame) and act once the player would see it.
#pragma once

#include <functional>

class QWidget;

namespace thl {

class QtHost;

// Calls `shown` once, right after the title window has been painted for the first time (after
// that paint has been delivered), with the game's host and the window. Set before the program
// starts: the application it makes (each one, when it makes a second at another scale) is watched
// from its first event until then. Nothing (null) stops watching.
void whenTitleShown(std::function<void(QtHost&, QWidget*)> shown);
// The same, once the title has been painted with its texts: the menu words as the player reads
// them (the first frame shows the pictures alone, and the texts follow).
void whenTitleFinished(std::function<void(QtHost&, QWidget*)> finished);

}  // namespace thl
