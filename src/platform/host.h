// The window system, timers, dialogs, media and randomness as the game core sees them.
// The Qt front end and the headless host implement this interface.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace thl {

class Screen;
class Control;
class Timer;

enum class Buttons { Ok, YesNo };
enum class Answer { Ok, Yes, No };

// Which property of a control changed, so that a front end can update only that.
enum class Prop {
  Caption,
  Geometry,
  Colors,
  Font,
  Visible,
  Enabled,
  Tooltip,
  Rows,
  ListIndex,
  Picture,
  Value,
  AccessibleName
};

// One playback channel (a media player control owns one).
class MediaDevice {
 public:
  virtual ~MediaDevice() = default;
  // Opens a file; false when it cannot be opened (the player then stays silent).
  virtual bool open(const std::string& path) = 0;
  virtual void play() = 0;
  virtual void stop() = 0;
  virtual void close() = 0;
  // True unless a sound is playing right now.
  virtual bool stopped() const = 0;
};

class Host {
 public:
  virtual ~Host() = default;

  // Modal boxes; they run inside the handler that opens them.
  virtual Answer messageBox(const std::string& text, const std::string& title, Buttons buttons) = 0;
  // Returns the empty text when the player cancels.
  virtual std::string inputBox(const std::string& prompt, const std::string& title,
                               const std::string& defaultText) = 0;

  // A timer was enabled, disabled or given a new interval: (re)start or stop it. An enabled timer
  // counts its interval from this moment.
  virtual void timerChanged(Timer& timer) = 0;
  // The timer's screen is being unloaded: forget the timer.
  virtual void timerGone(Timer& timer) = 0;

  virtual std::unique_ptr<MediaDevice> createMedia() = 0;

  // A screen was loaded (create its window, hidden), unloaded (destroy it), or its own
  // properties changed (caption, visible, enabled, background picture).
  virtual void screenLoaded(Screen& screen) = 0;
  virtual void screenUnloaded(Screen& screen) = 0;
  virtual void screenChanged(Screen& screen) = 0;
  virtual void controlChanged(Control& control, Prop what) = 0;
  // Rows [first, end) of a list box were written (the list may have grown to end), announced at
  // every write as a model announces its changed rows: the front end gathers them and shows them
  // when it will. By default the whole list is redone at once.
  virtual void rowsChanged(Control& control, std::size_t /*first*/, std::size_t /*end*/) {
    controlChanged(control, Prop::Rows);
  }
  // A screen already loaded was shown again: bring its window to the front and give it focus.
  virtual void raise(Screen& screen) = 0;

  // A uniform random number in [0, 1).
  virtual double random() = 0;

  // End the program at once.
  virtual void quit() = 0;
};

}  // namespace thl
