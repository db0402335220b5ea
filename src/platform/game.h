// The running program: the game state, the screens by name, the host and the program folder.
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

class Game {
 public:
  using Factory = std::function<std::shared_ptr<Screen>(Game&)>;

  // appPath is the program's folder, holding date/ and memories/.
  Game(Host& host, std::filesystem::path appPath);
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  GameState state;

  Host& host() const { return host_; }
  const std::filesystem::path& appPath() const { return appPath_; }
  // AppPath joined with a relative path as the game writes it ("\date\..." or "/memories/...");
  // both slashes separate folders.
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

  // A uniform random number in [0, 1), and the integer draw Int(rnd * n) + a.
  double rnd();
  int draw(int n, int a);

  Answer msgBox(const std::string& text, const std::string& title, Buttons buttons = Buttons::Ok);
  std::string inputBox(const std::string& prompt, const std::string& title,
                       const std::string& defaultText = "");
  void quit();

 private:
  Host& host_;
  std::filesystem::path appPath_;
  std::map<std::string, Factory> factories_;
  std::map<std::string, std::shared_ptr<Screen>> loaded_;
  std::vector<std::string> order_;  // load order, for loadedScreens()
};

// Registers every screen of the game.
void registerScreens(Game& game);

}  // namespace thl
