/*
 * Runs the game without windows on virtual time. `timers_` maps each running timer to its due time
 * and its start sequence. `advance` repeatedly fires the earliest timer due by the target time,
 * with ties going to the lower sequence. Boxes are logged and passed to `whileBoxOpen`, then
 * answered from the scripted queues. Each answer moves time on by its delay, so timers fire, and
 * `advance` may nest, while a box is open. Media devices log each command and keep their playing
 * flag in `playing_`, indexed by their creation number.
 */
#include "platform/headless_host.h"

#include <algorithm>

#include "platform/control.h"
#include "platform/files.h"
#include "platform/screen.h"

namespace thl {

class HeadlessHost::Device : public MediaDevice {
 public:
  Device(HeadlessHost& host, int id) : host_(host), id_(id) {}
  bool open(const std::string& path) override {
    host_.media.push_back({id_, "open", path});
    // The command is logged even when the open fails.
    return !host_.mediaNeedsFiles || lookAt(path).isFile();
  }
  void play() override {
    host_.media.push_back({id_, "play", ""});
    host_.playing_[id_] = true;
  }
  void stop() override {
    host_.media.push_back({id_, "stop", ""});
    host_.playing_[id_] = false;
  }
  void close() override {
    host_.media.push_back({id_, "close", ""});
    host_.playing_[id_] = false;
  }
  // The id was taken from `devices_` as `playing_` grew by one, so it always indexes an existing
  // flag.
  bool stopped() const override { return !host_.playing_[id_]; }

 private:
  HeadlessHost& host_;
  int id_;
};

HeadlessHost::HeadlessHost() = default;
HeadlessHost::~HeadlessHost() = default;

void HeadlessHost::advance(long long ms) {
  const long long end = now_ + ms;
  for (;;) {
    Timer* next = nullptr;
    Due best{0, 0};
    for (auto& [t, d] : timers_) {
      // Timers due after the target stay queued for a later `advance`.
      if (d.at > end) continue;
      if (next == nullptr || d.at < best.at || (d.at == best.at && d.seq < best.seq)) {
        next = t;
        best = d;
      }
    }
    if (next == nullptr) break;
    // A box inside a handler can nest `advance` and push `now_` past `best.at`; `max` keeps time
    // from going back.
    now_ = std::max(now_, best.at);  // a box opened meanwhile may have moved time on
    // Schedule the next round first; the handler may stop or restart the timer itself.
    timers_[next] = {best.at + next->interval(), best.seq};
    next->fire();
  }
  if (now_ < end) now_ = end;  // a box opened meanwhile may have moved time further
}

Answer HeadlessHost::messageBox(const std::string& text, const std::string& title,
                                Buttons buttons) {
  boxes.push_back({text, title, buttons, false});
  if (whileBoxOpen) whileBoxOpen(boxes.back());
  // A non-Ok reply is left in the queue for a later Yes/No box.
  if (buttons == Buttons::Ok) {
    if (!answers.empty() && answers.front().answer == Answer::Ok) {
      const long long wait = answers.front().afterMs;
      answers.pop_front();
      advance(wait);
    }
    return Answer::Ok;
  }
  // Time does not move when the queue is empty.
  if (answers.empty()) return defaultAnswer;
  const Reply r = answers.front();
  answers.pop_front();
  advance(r.afterMs);
  return r.answer;
}

std::string HeadlessHost::inputBox(const std::string& prompt, const std::string& title,
                                   const std::string&) {
  boxes.push_back({prompt, title, Buttons::Ok, true});
  if (whileBoxOpen) whileBoxOpen(boxes.back());
  // The default text is ignored; an empty queue gives `""` without moving time.
  if (inputs.empty()) return "";
  const Typed t = inputs.front();
  inputs.pop_front();
  advance(t.afterMs);
  return t.text;
}

void HeadlessHost::timerChanged(Timer& timer) {
  if (timer.running())
    timers_[&timer] = {now_ + timer.interval(), seq_++};
  else
    timers_.erase(&timer);
}

void HeadlessHost::timerGone(Timer& timer) {
  timers_.erase(&timer);
}

std::unique_ptr<MediaDevice> HeadlessHost::createMedia() {
  playing_.push_back(false);
  return std::make_unique<Device>(*this, devices_++);
}

void HeadlessHost::finishSounds() {
  for (std::size_t i = 0; i < playing_.size(); ++i) playing_[i] = false;
}

void HeadlessHost::screenLoaded(Screen& screen) {
  screenLog.push_back("load " + screen.name());
}

void HeadlessHost::screenUnloaded(Screen& screen) {
  screenLog.push_back("unload " + screen.name());
}

void HeadlessHost::raise(Screen& screen) {
  screenLog.push_back("raise " + screen.name());
}

double HeadlessHost::random() {
  // Scripted numbers are used first; then the seeded generator continues its fixed sequence.
  if (randoms.empty()) return rng_.next();
  double r = randoms.front();
  randoms.pop_front();
  return r;
}

}  // namespace thl
