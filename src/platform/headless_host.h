// A host without windows: virtual time, scripted answers to the modal boxes, scripted random
// draws, and a record of every box shown, every screen loaded or unloaded and every media command.
// Two game hours run in milliseconds, the same way every time.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/random.h"

namespace thl {

class HeadlessHost : public Host {
 public:
  struct Box {
    std::string text;
    std::string title;
    Buttons buttons;
    bool input = false;  // an input box (text is its prompt)
  };
  struct MediaCommand {
    int device;           // which player (numbered in order of creation)
    std::string command;  // "open", "play", "stop", "close"
    std::string path;     // the file, for "open"
  };

  HeadlessHost();
  ~HeadlessHost() override;

  // Virtual time in milliseconds.
  long long now() const { return now_; }
  // Moves time on by ms, firing every due timer in time order (timers due at the same moment
  // fire in the order they were started).
  void advance(long long ms);

  // A scripted answer to a box, given afterMs of virtual time after the box opened: the game's
  // timers keep firing while it is open, as they do for a player who takes their time.
  struct Reply {
    Reply(Answer a, long long ms = 0) : answer(a), afterMs(ms) {}  // NOLINT: implicit
    Answer answer;
    long long afterMs;
  };
  struct Typed {
    Typed(std::string t, long long ms = 0) : text(std::move(t)), afterMs(ms) {}  // NOLINT
    Typed(const char* t, long long ms = 0) : text(t), afterMs(ms) {}             // NOLINT
    std::string text;
    long long afterMs;
  };

  // Scripted answers, used in order; when none is left an OK box answers Ok and a Yes/No box
  // answers the default answer, at once. An OK box takes a scripted Ok (with its delay) when one
  // is next.
  std::deque<Reply> answers;
  Answer defaultAnswer = Answer::Yes;
  std::deque<Typed> inputs;  // input box answers; "" (cancel) at once when none is left
  // Called while a box is open, before it is answered (for example to move time on meanwhile).
  std::function<void(const Box&)> whileBoxOpen;
  std::vector<Box> boxes;  // every box shown

  // Scripted random numbers in [0, 1), used first; then the game's own generator.
  std::deque<double> randoms;

  std::vector<MediaCommand> media;  // every media command, in order
  // Ends every sound that is playing, as if the files had played to their end.
  void finishSounds();
  // When set, open() refuses a file that is not there, as a missing file; by default every file
  // opens, there or not.
  bool mediaNeedsFiles = false;

  std::vector<std::string> screenLog;  // "load 登录", "unload 时间", "raise 营地", ...
  bool quitRequested = false;

  // Host
  Answer messageBox(const std::string& text, const std::string& title, Buttons buttons) override;
  std::string inputBox(const std::string& prompt, const std::string& title,
                       const std::string& defaultText) override;
  void timerChanged(Timer& timer) override;
  void timerGone(Timer& timer) override;
  std::unique_ptr<MediaDevice> createMedia() override;
  void screenLoaded(Screen& screen) override;
  void screenUnloaded(Screen& screen) override;
  void screenChanged(Screen&) override {}
  void raise(Screen& screen) override;
  void controlChanged(Control&, Prop) override {}
  double random() override;
  void quit() override { quitRequested = true; }

 private:
  struct Due {
    long long at;
    long long seq;
  };
  class Device;
  friend class Device;

  long long now_ = 0;
  long long seq_ = 0;
  std::map<Timer*, Due> timers_;
  Random rng_;
  int devices_ = 0;
  std::vector<bool> playing_;
};

}  // namespace thl
