/*
 * Keeps a screen's own state and owns its controls, timers and players, each in a vector of
 * unique_ptr so references stay valid as more are added. Setters store the new value and report it
 * to the game's host only while the screen is loaded. Game, a friend, calls attach() to load the
 * screen and detach() to unload it, and the host is told of the screen and its timers in that
 * order.
 */
#include "platform/screen.h"

#include "platform/game.h"

namespace thl {

Screen::Screen(Game& game, std::string name, std::string caption, int clientWidth, int clientHeight)
    : game_(game),
      name_(std::move(name)),
      caption_(std::move(caption)),
      width_(clientWidth),
      height_(clientHeight) {}

Screen::~Screen() = default;

void Screen::setCaption(const std::string& c) {
  caption_ = c;
  // Before attach() the value is only stored; the host is not called.
  if (loaded_) game_.host().screenChanged(*this);
}

void Screen::setPicture(const std::string& path) {
  picture_ = path;
  if (loaded_) game_.host().screenChanged(*this);
}

void Screen::setVisible(bool v) {
  // An unchanged value returns here, so the host hears nothing.
  if (visible_ == v) return;
  visible_ = v;
  if (loaded_) game_.host().screenChanged(*this);
}

void Screen::setEnabled(bool e) {
  if (enabled_ == e) return;
  enabled_ = e;
  if (loaded_) game_.host().screenChanged(*this);
}

Control* Screen::control(const std::string& name) const {
  // A linear search; with duplicate names the first one added wins.
  for (const auto& c : controls_)
    if (c->name() == name) return c.get();
  return nullptr;
}

Timer* Screen::timer(const std::string& name) const {
  for (const auto& t : timers_)
    if (t->name() == name) return t.get();
  return nullptr;
}

MediaPlayer* Screen::player(const std::string& name) const {
  for (const auto& p : players_)
    if (p->name() == name) return p.get();
  return nullptr;
}

Control& Screen::add(ControlKind kind, const std::string& name, const std::string& caption, Rect r,
                     Control* parent) {
  // The reference returned stays valid when the vector grows, since only the owning pointer moves.
  controls_.push_back(std::make_unique<Control>(*this, kind, name, r, parent));
  Control& c = *controls_.back();
  c.setCaption(caption);
  return c;
}

Control& Screen::addLabel(const std::string& name, const std::string& caption, Rect r,
                          Control* parent) {
  return add(ControlKind::Label, name, caption, r, parent);
}

Control& Screen::addButton(const std::string& name, const std::string& caption, Rect r,
                           Control* parent) {
  return add(ControlKind::Button, name, caption, r, parent);
}

Control& Screen::addList(const std::string& name, Rect r, Control* parent) {
  return add(ControlKind::ListBox, name, "", r, parent);
}

Control& Screen::addTextBox(const std::string& name, const std::string& text, Rect r,
                            Control* parent) {
  return add(ControlKind::TextBox, name, text, r, parent);
}

Control& Screen::addFrame(const std::string& name, const std::string& caption, Rect r) {
  return add(ControlKind::Frame, name, caption, r, nullptr);
}

Control& Screen::addImage(const std::string& name, Rect r, Control* parent) {
  return add(ControlKind::Image, name, "", r, parent);
}

Control& Screen::addShape(const std::string& name, Rect r, Control* parent) {
  return add(ControlKind::Shape, name, "", r, parent);
}

Control& Screen::addCheckBox(const std::string& name, const std::string& caption, Rect r,
                             Control* parent) {
  return add(ControlKind::CheckBox, name, caption, r, parent);
}

Timer& Screen::addTimer(const std::string& name, int intervalMs, bool enabled) {
  timers_.push_back(std::make_unique<Timer>(*this, name, intervalMs, enabled));
  return *timers_.back();
}

MediaPlayer& Screen::addPlayer(const std::string& name) {
  players_.push_back(std::make_unique<MediaPlayer>(*this, name));
  return *players_.back();
}

void Screen::attach() {
  loaded_ = true;
  // loaded_ is set first, so setters called from here on reach the host; timers are reported only
  // after the screen itself.
  game_.host().screenLoaded(*this);
  for (auto& t : timers_) game_.host().timerChanged(*t);
}

void Screen::detach() {
  // Detaching a screen that is not loaded does nothing, so a second call is harmless.
  if (!loaded_) return;
  for (auto& t : timers_) game_.host().timerGone(*t);
  for (auto& p : players_) p->shutdown();
  game_.host().screenUnloaded(*this);
  loaded_ = false;
  // Because visible_ goes back to false, a later setVisible(true) counts as a change and reaches
  // the host again.
  visible_ = false;
}

}  // namespace thl
