/*
 * Keeps the screens by name and runs them through the host. Factories registered by name build a
 * screen on first load; live screens are held in `loaded_`, with `order_` keeping load order.
 * `unload` removes a screen from both, and the destructor unloads newest first. `runHandler` keeps
 * a stack of the screens whose handlers are running. Each modal box records the innermost screen's
 * loaded flag and the reset count before it opens, and throws `HandlerEnded` after it closes if
 * either changed; `runHandler` catches that.
 */
#include "platform/game.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/files.h"

namespace thl {

Game::Game(Host& host, std::filesystem::path appPath, std::filesystem::path saveFolder)
    : host_(host),
      appPath_(std::move(appPath)),
      saveFolder_(saveFolder.empty() ? appPath_ / "memories" : std::move(saveFolder)) {}

Game::~Game() {
  // Unload what is left, newest first, so no window or timer outlives the game.
  while (!order_.empty()) unload(order_.back());
}

std::string Game::path(std::string_view relative) const {
  std::string rel(relative);
  std::replace(rel.begin(), rel.end(), '\\', '/');
  while (!rel.empty() && rel.front() == '/') rel.erase(rel.begin());
  constexpr std::string_view kSaves = "memories";
  // For example, `"\memories\a.sav"` becomes `"memories/a.sav"`, then `"a.sav"` under
  // `saveFolder_`. `"memories"` alone gives the save folder itself. `"memoriesX/…"` stays under
  // `appPath_`, because the prefix must end the text or be followed by `'/'`.
  if (rel.starts_with(kSaves) && (rel.size() == kSaves.size() || rel[kSaves.size()] == '/')) {
    rel.erase(0, kSaves.size());
    while (!rel.empty() && rel.front() == '/') rel.erase(rel.begin());
    return rel.empty() ? saveFolder_.string() : (saveFolder_ / std::filesystem::path(rel)).string();
  }
  return (appPath_ / std::filesystem::path(rel)).string();
}

std::filesystem::path chooseSaveFolder(const std::filesystem::path& programFolder,
                                       std::string* error) {
  const std::filesystem::path beside = programFolder / "memories";
  std::string why;
  const std::optional<bool> writable = folderWritable(beside.string(), &why);
  // An empty result counts as a failure: its reason is passed out and the folder beside the
  // program is returned.
  if (!writable) {
    if (error) *error = why;
    return beside;
  }
  if (*writable) return beside;
  // An installed game: the player's own data folder. A relative XDG_DATA_HOME is no setting.
  std::filesystem::path home;
  const char* data = std::getenv("XDG_DATA_HOME");
  const char* user = std::getenv("HOME");
  // Only absolute values are taken: `XDG_DATA_HOME` first, else `HOME/.local/share`.
  if (data != nullptr && data[0] == '/')
    home = data;
  else if (user != nullptr && user[0] == '/')
    home = std::filesystem::path(user) / ".local/share";
  if (home.empty()) {
    if (error) *error = "找不到玩家的数据文件夹（HOME 和 XDG_DATA_HOME 都没有设置为绝对路径）";
    return beside;
  }
  const std::filesystem::path folder = home / "tuohuanglu/memories";
  // The folder is returned even when it could not be made; the reason reaches the caller only if
  // `error` is given.
  if (!makeFolders(folder.string(), &why) && error) *error = why;
  return folder;
}

void Game::registerScreen(const std::string& name, Factory factory) {
  // A second registration under a name replaces the factory. A screen already loaded keeps the one
  // that built it.
  factories_[name] = std::move(factory);
}

Screen* Game::load(const std::string& name) {
  if (Screen* s = find(name)) return s;
  auto f = factories_.find(name);
  if (f == factories_.end()) return nullptr;
  std::shared_ptr<Screen> screen = f->second(*this);
  // The entry is made before the loading steps run, so `find()` returns the screen during them. If
  // they leave it not loaded, null is returned but the entry stays.
  loaded_[name] = screen;
  order_.push_back(name);
  screen->attach();
  screen->load();
  return screen->loaded() ? screen.get() : nullptr;
}

Screen* Game::show(const std::string& name) {
  Screen* s = find(name);
  const bool wasLoaded = s != nullptr;
  if (s == nullptr) s = load(name);
  if (s == nullptr) return nullptr;
  s->setVisible(true);
  // Only a screen that was already loaded is raised; a newly loaded one is just made visible.
  if (wasLoaded) host_.raise(*s);
  return s;
}

void Game::unload(const std::string& name) {
  auto it = loaded_.find(name);
  if (it == loaded_.end()) return;
  // This copy keeps the screen alive through `detach()` after the map lets go of it.
  std::shared_ptr<Screen> screen = it->second;  // a running handler may hold another reference
  loaded_.erase(it);
  order_.erase(std::remove(order_.begin(), order_.end(), name), order_.end());
  screen->detach();
}

Screen* Game::find(const std::string& name) const {
  auto it = loaded_.find(name);
  return it == loaded_.end() ? nullptr : it->second.get();
}

std::vector<Screen*> Game::loadedScreens() const {
  std::vector<Screen*> out;
  // Every name in `order_` is also in `loaded_`, since `load` and `unload` change both together.
  for (const auto& n : order_) out.push_back(find(n));
  return out;
}

void Game::start() {
  show("登录");
}

void Game::resetState() {
  Empet(state);
  // Any box already open now holds an older count and ends its handler when it closes.
  ++resets_;
}

void Game::runHandler(Screen& screen, const std::function<void()>& handler) {
  if (!handler) return;
  // The handler may unload its own screen; the screen stays alive until the handler returns.
  handlers_.push_back({screen.shared_from_this()});
  struct Pop {
    std::vector<Handler>& h;
    ~Pop() { h.pop_back(); }
  } pop{handlers_};
  try {
    handler();
  } catch (const HandlerEnded&) {
    // Its game is over: nothing more of it runs.
  }
}

Game::BoxWatch Game::watchBox() const {
  // Outside any handler the watch has no screen, so `endHandlerIfGone` never throws.
  if (handlers_.empty()) return {};
  Screen* s = handlers_.back().screen.get();
  return {s, s->loaded(), resets_};
}

void Game::endHandlerIfGone(const BoxWatch& watch) const {
  if (watch.screen == nullptr) return;
  // A screen that was not loaded when the box opened ends the handler only through a reset.
  if ((watch.wasLoaded && !watch.screen->loaded()) || watch.resets != resets_) throw HandlerEnded{};
}

double Game::rnd() {
  return host_.random();
}

int Game::draw(int n, int a) {
  // For `n` = 6, `a` = 1, `rnd` 0.5: floor(3.0) + 1 = 4. Since `rnd` is below 1, a positive `n`
  // gives `a` to `a+n-1`.
  return static_cast<int>(std::floor(rnd() * n)) + a;
}

Answer Game::msgBox(const std::string& text, const std::string& title, Buttons buttons) {
  const BoxWatch watch = watchBox();
  // The host may fire timers while the box is open, and they can unload the screen or reset the
  // state.
  const Answer answer = host_.messageBox(text, title, buttons);
  endHandlerIfGone(watch);
  return answer;
}

std::string Game::inputBox(const std::string& prompt, const std::string& title,
                           const std::string& defaultText) {
  const BoxWatch watch = watchBox();
  std::string answer = host_.inputBox(prompt, title, defaultText);
  endHandlerIfGone(watch);
  return answer;
}

void Game::quit() {
  host_.quit();
}

}  // namespace thl
