// The running program: the game state, the screens by name, the host, the data folder and the
// save folder.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host.h"
#include "platform/screen.h"
#include "state/game_state.h"

namespace thl {

// Thrown from inside a handler whose game has ended while it waited in a modal box; the platform
// catches it where the handler was called, so the rest of the handler never runs.
struct HandlerEnded {};

class Game {
 public:
  using Factory = std::function<std::shared_ptr<Screen>(Game&)>;

  // appPath is the folder that holds date/ (the program's own in a build, else the installed data
  // folder); the saved game lives in saveFolder, by default memories/ beside date/.
  Game(Host& host, std::filesystem::path appPath, std::filesystem::path saveFolder = {});
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  GameState state;

  Host& host() const { return host_; }
  const std::filesystem::path& appPath() const { return appPath_; }
  const std::filesystem::path& saveFolder() const { return saveFolder_; }
  // AppPath joined with a relative path as the game writes it ("\date\..." or "/memories/...");
  // both slashes separate folders, and memories/ stands for the save folder.
  std::string path(std::string_view relative) const;

  void registerScreen(const std::string& name, Factory factory);
  // Loads the screen if it is not loaded (running its loading steps), then makes it visible.
  // Returns null for a screen this build does not have.
  Screen* show(const std::string& name);
  // Loads without showing.
  Screen* load(const std::string& name);
  // Stops its timers, closes its players and destroys its window; nothing if not loaded. A
  // handler of the screen that is still running finishes safely.
  void unload(const std::string& name);
  Screen* find(const std::string& name) const;
  template <class T>
  T* find(const std::string& name) const {
    return dynamic_cast<T*>(find(name));
  }
  std::vector<Screen*> loadedScreens() const;
  bool hasScreen(const std::string& name) const { return factories_.count(name) != 0; }

  // Starts the program on the title screen.
  void start();

  // Puts the state back to a new game (Empet). A handler that is waiting in a box meanwhile belongs
  // to the game that ended, and ends when its box closes.
  void resetState();

  // Runs a handler of a screen's control or timer. While a handler waits in a modal box the
  // timers keep firing, and the game can end meanwhile (the survivor dies, the player goes back
  // to the title): when the box closes and the handler's screen has been unloaded in the meantime,
  // or the state has been reset, the handler ends there and changes nothing more. Handlers never
  // check this themselves.
  void runHandler(Screen& screen, const std::function<void()>& handler);

  // Saving refused for this run, with the reason the player is given at each try (the save folder
  // could not be kept to this game alone); empty while saving is allowed.
  void refuseSaving(std::string why) { savingRefused_ = std::move(why); }
  const std::string& savingRefused() const { return savingRefused_; }

  // A uniform random number in [0, 1), and the integer draw Int(rnd * n) + a.
  double rnd();
  int draw(int n, int a);

  // Modal boxes. Inside a handler, they end it (HandlerEnded) if its game ended while they were
  // open.
  Answer msgBox(const std::string& text, const std::string& title, Buttons buttons = Buttons::Ok);
  std::string inputBox(const std::string& prompt, const std::string& title,
                       const std::string& defaultText = "");
  void quit();

 private:
  Host& host_;
  std::filesystem::path appPath_;
  std::filesystem::path saveFolder_;
  std::string savingRefused_;
  std::map<std::string, Factory> factories_;
  std::map<std::string, std::shared_ptr<Screen>> loaded_;
  std::vector<std::string> order_;  // load order, for loadedScreens()

  // The handlers running now, innermost last.
  struct Handler {
    std::shared_ptr<Screen> screen;
  };
  std::vector<Handler> handlers_;
  long long resets_ = 0;  // how many times the state was put back to a new game

  // What a box must find unchanged when it closes for its handler to go on.
  struct BoxWatch {
    Screen* screen = nullptr;  // the handler's screen, null outside handlers
    bool wasLoaded = false;
    long long resets = 0;
  };
  BoxWatch watchBox() const;
  void endHandlerIfGone(const BoxWatch& watch) const;
};

// Where the saved game lives: memories/ beside the program when that folder is there and writable
// (a build), else memories/ in the player's data folder ($XDG_DATA_HOME, by default
// ~/.local/share, then tuohuanglu/), made when missing. When that cannot be had, error says why
// and the folder returned is where the saves would have gone.
std::filesystem::path chooseSaveFolder(const std::filesystem::path& programFolder,
                                       std::string* error);

// Registers every screen of the game.
void registerScreens(Game& game);

}  // namespace thl
