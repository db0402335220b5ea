/*
 * Holds the state of a screen's controls, timers and media players and reports changes to the
 * host. Most setters store the value and call changed only when it really differs, and changed
 * stays silent until the screen is loaded, so a screen can be set up quietly. List rows hold
 * indices into a text store in which each text is kept once: texts_ holds the texts, textOf_ finds
 * them, and a small ring of recent indices is checked first. Clicks pass through clickable, which
 * requires the screen and every ancestor to be loaded, visible and enabled, before the handler
 * runs through the game.
 */
#include "platform/control.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/game.h"
#include "platform/screen.h"

namespace thl {

namespace {

// Whether two of a list's texts are alike: the short texts a list shows are compared a word at a
// time where they lie, with no call (a refilled bag compares thousands of them).
bool sameText(std::string_view a, std::string_view b) {
  // Different lengths can never match, and after this check both loops can run on a single count
  // n.
  if (a.size() != b.size()) return false;
  const char* p = a.data();
  const char* q = b.data();
  std::size_t n = a.size();
  // Compares 8 bytes at a time through memcpy, so no alignment is needed; a 19-byte text takes two
  // words and then 3 single bytes.
  for (; n >= 8; n -= 8, p += 8, q += 8) {
    std::uint64_t x = 0, y = 0;
    std::memcpy(&x, p, 8);
    std::memcpy(&y, q, 8);
    if (x != y) return false;
  }
  for (; n > 0; --n, ++p, ++q)
    if (*p != *q) return false;
  return true;
}

}  // namespace

// 15 twips to a pixel, rounded to the nearest: 1800 twips is 120 px, and 22 twips is 1.47, which
// becomes 1.
int pixelsOf(int twips) {
  return static_cast<int>(std::lround(twips / 15.0));
}

Control::Control(Screen& screen, ControlKind kind, std::string name, Rect rect, Control* parent)
    : screen_(screen), kind_(kind), name_(std::move(name)), parent_(parent), rect_(rect) {
  // Labels, frames and check boxes start with the button-face background, and lists and text boxes
  // start white.
  if (kind == ControlKind::Label || kind == ControlKind::Frame || kind == ControlKind::CheckBox)
    back_ = colors::ButtonFace;
  if (kind == ControlKind::ListBox || kind == ControlKind::TextBox) back_ = colors::White;
  // A shape starts red in both colours until it is given others.
  if (kind == ControlKind::Shape) fore_ = back_ = colors::Red;
}

void Control::changed(Prop what) {
  if (screen_.loaded()) screen_.game().host().controlChanged(*this, what);
}

void Control::setCaption(const std::string& text) {
  // The front end hears only of a new text (a status line is set five times a second and changes
  // once a game minute); the change event fires every time.
  if (caption_ != text) {
    caption_ = text;
    changed(Prop::Caption);
  }
  if (kind_ == ControlKind::Label && onChange) dispatch(onChange);
}

void Control::setAccessibleName(const std::string& name) {
  if (accessibleName_ == name) return;
  accessibleName_ = name;
  changed(Prop::AccessibleName);
}

void Control::setLeft(int twips) {
  if (rect_.left == twips) return;
  rect_.left = twips;
  changed(Prop::Geometry);
}

void Control::setTop(int twips) {
  if (rect_.top == twips) return;
  rect_.top = twips;
  changed(Prop::Geometry);
}

void Control::setRect(Rect r) {
  if (rect_ == r) return;
  rect_ = r;
  changed(Prop::Geometry);
}

void Control::setForeColor(Color c) {
  // foreGiven_ makes the first call notify even when c equals the starting colour, so the host
  // always hears of a colour that was set explicitly.
  if (fore_ == c && foreGiven_) return;
  fore_ = c;
  foreGiven_ = true;
  changed(Prop::Colors);
}

void Control::setBackColor(Color c) {
  if (back_ == c && backGiven_) return;
  back_ = c;
  backGiven_ = true;
  changed(Prop::Colors);
}

void Control::setTransparent(bool t) {
  if (transparent_ == t) return;
  transparent_ = t;
  changed(Prop::Colors);
}

void Control::setFont(Font f) {
  if (font_ == f) return;
  font_ = std::move(f);
  changed(Prop::Font);
}

void Control::setVisible(bool v) {
  if (visible_ == v) return;
  visible_ = v;
  changed(Prop::Visible);
}

void Control::setEnabled(bool e) {
  if (enabled_ == e) return;
  enabled_ = e;
  changed(Prop::Enabled);
}

// Unlike the other setters, this has no equality check: every call notifies the host.
void Control::setToolTip(const std::string& t) {
  toolTip_ = t;
  changed(Prop::Tooltip);
}

// Returns the index of the text in texts_, adding it when it is new. Each lookup overwrites the
// oldest slot of the recent ring.
std::size_t Control::textIndex(const std::string& text) {
  // A list is filled row after row from a few texts: the ones met last are asked first.
  for (const std::size_t t : recentTexts_)
    if (sameText(texts_[t], text)) return t;
  auto at = textOf_.find(text);
  if (at == textOf_.end()) {
    // Looked up by the text kept here, which the deque never moves.
    texts_.push_back(text);
    at = textOf_.emplace(texts_.back(), texts_.size() - 1).first;
  }
  recentTexts_[nextRecent_++ % recentTexts_.size()] = at->second;
  return at->second;
}

std::vector<std::string> Control::rows() const {
  std::vector<std::string> all;
  all.reserve(rowText_.size());
  for (const std::size_t t : rowText_) all.push_back(texts_[t]);
  return all;
}

void Control::setRow(std::size_t i, const std::string& text) {
  // Index 0 is the blank text: clearRows resets texts_ to a single "".
  std::size_t t = 0;                                                       // the blank text
  // An unchanged row returns before any lookup or host call.
  if (i < rowText_.size() && sameText(texts_[rowText_[i]], text)) return;  // shown already
  if (!text.empty()) t = textIndex(text);
  // Padding uses index 0, so setting row 5 of an empty list also creates blank rows 0 to 4.
  if (rowText_.size() <= i) rowText_.resize(i + 1, 0);
  rowText_[i] = t;
  if (screen_.loaded()) screen_.game().host().rowsChanged(*this, i, i + 1);
}

void Control::dropRow(std::size_t i) {
  if (i >= rowText_.size()) return;
  rowText_.erase(rowText_.begin() + static_cast<std::ptrdiff_t>(i));
  // A blank row is appended to keep the row count; dropping row 2 of 6 moves rows 3..5 up, so the
  // host refreshes from i to the end.
  rowText_.push_back(0);
  if (screen_.loaded()) screen_.game().host().rowsChanged(*this, i, rowText_.size());
}

// Empties the store as well as the rows, so indices from before the clear mean nothing afterwards;
// the recent ring and the selection are reset to match.
void Control::clearRows() {
  rowText_.clear();
  textOf_.clear();
  texts_.assign(1, "");
  recentTexts_.fill(0);
  listIndex_ = -1;
  changed(Prop::Rows);
}

void Control::setListIndex(int i) {
  // Any index outside -1..rows-1 becomes -1 (no selection); for example, 7 on 5 rows gives -1.
  if (i < -1 || (i >= 0 && static_cast<std::size_t>(i) >= rowText_.size())) i = -1;
  if (listIndex_ == i) return;
  listIndex_ = i;
  changed(Prop::ListIndex);
}

void Control::setPicture(const std::string& path) {
  if (picture_ == path) return;
  picture_ = path;
  changed(Prop::Picture);
}

void Control::setValue(int v) {
  if (value_ == v) return;
  value_ = v;
  changed(Prop::Value);
}

bool Control::clickable() const {
  if (!screen_.loaded() || !screen_.enabled()) return false;
  // Walks up the parent chain: a hidden or disabled frame blocks clicks on everything inside it.
  for (const Control* c = this; c != nullptr; c = c->parent_)
    if (!c->visible_ || !c->enabled_) return false;
  return true;
}

void Control::dispatch(const std::function<void()>& handler) {
  screen_.game().runHandler(screen_, handler);
}

void Control::click() {
  if (clickable()) dispatch(onClick);
}

void Control::dblClick() {
  if (clickable()) dispatch(onDblClick);
}

void Control::clickRow(int row) {
  if (!clickable()) return;
  // The selection is set before the handler runs, so onClick reads the clicked row.
  setListIndex(row);
  dispatch(onClick);
}

void Control::dblClickRow(int row) {
  if (!clickable()) return;
  setListIndex(row);
  dispatch(onDblClick);
}

void Control::toggle() {
  if (!clickable()) return;
  // Flips between 0 and 1, and any other value becomes 0, then runs onClick.
  setValue(value_ == 0 ? 1 : 0);
  dispatch(onClick);
}

Timer::Timer(Screen& screen, std::string name, int intervalMs, bool enabled)
    : screen_(screen), name_(std::move(name)), interval_(intervalMs), enabled_(enabled) {}

void Timer::setEnabled(bool e) {
  if (enabled_ == e) return;
  enabled_ = e;
  if (screen_.loaded()) screen_.game().host().timerChanged(*this);
}

void Timer::setInterval(int ms) {
  interval_ = ms;
  if (screen_.loaded()) screen_.game().host().timerChanged(*this);
}

bool Timer::running() const {
  return enabled_ && interval_ > 0 && screen_.loaded();
}

void Timer::fire() {
  // inHandler_ stops a tick from starting this timer's handler again while it is still running.
  if (!running() || inHandler_ || !onTimer) return;
  // Holds a shared owner of the screen for the whole handler, so a handler that unloads its own
  // screen, as the title screen's Timer2 does, still returns into a live object.
  auto keep = screen_.shared_from_this();
  inHandler_ = true;
  screen_.game().runHandler(screen_, onTimer);
  inHandler_ = false;
}

MediaPlayer::MediaPlayer(Screen& screen, std::string name)
    : screen_(screen), name_(std::move(name)) {}

MediaPlayer::~MediaPlayer() = default;

// Ignored until the screen is loaded. The device is created on the first command, and if the host
// gives none, every command does nothing.
void MediaPlayer::command(const std::string& cmd) {
  if (!screen_.loaded()) return;
  if (!device_) device_ = screen_.game().host().createMedia();
  if (!device_) return;
  if (cmd == "open") {
    // A second "open" closes the current file first; open_ records whether the new file opened,
    // and play and stop need it.
    if (open_) device_->close();
    open_ = device_->open(fileName_);
  } else if (cmd == "play") {
    if (open_) device_->play();
  } else if (cmd == "stop") {
    if (open_) device_->stop();
  } else if (cmd == "close") {
    if (open_) device_->close();
    open_ = false;
  }
}

int MediaPlayer::mode() const {
  if (!open_ || !device_) return ModeNotOpen;
  return device_->stopped() ? ModeStopped : ModePlaying;
}

// Closes an open file and releases the device, so the next command creates a fresh one.
void MediaPlayer::shutdown() {
  if (device_) {
    if (open_) device_->close();
    device_.reset();
  }
  open_ = false;
}

}  // namespace thl
