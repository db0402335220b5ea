// Controls of a screen: labels, buttons, lists, text boxes, frames, images, shapes, check boxes;
// timers and media players. Each keeps its state; setting a visible property tells the host.
// Positions and sizes are in twips (15 twips = 1 pixel).
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/host.h"

namespace thl {

class Screen;

struct Color {
  std::uint8_t r = 0, g = 0, b = 0;
  constexpr bool operator==(const Color&) const = default;
};

namespace colors {
inline constexpr Color Black{0, 0, 0};
inline constexpr Color White{255, 255, 255};
inline constexpr Color Red{255, 0, 0};
inline constexpr Color Yellow{255, 255, 0};
inline constexpr Color Teal{0, 160, 160};  // the way to the survivor and back
inline constexpr Color ButtonFace{240, 240, 240};
inline constexpr Color WindowText{0, 0, 0};
// A picture painted on this colour shows what lies behind it wherever it is this colour: a
// monster stands in the street it jumps to, not on a square of its own.
inline constexpr Color PictureKey{255, 0, 255};
}  // namespace colors

struct Font {
  std::string family;  // "楷体", "宋体" or empty for the window's default face
  double points = 9;
  bool bold = false;
  bool operator==(const Font&) const = default;
};

enum class ControlKind { Label, Button, ListBox, TextBox, Frame, Image, Shape, CheckBox };

struct Rect {
  int left = 0, top = 0, width = 0, height = 0;
  bool operator==(const Rect&) const = default;
};

// Twips to pixels of the window (15 twips = 1 pixel), rounded to the nearest pixel. The front end
// places the controls with it and the pictures paint around them with it.
int pixelsOf(int twips);

class Control {
 public:
  Control(Screen& screen, ControlKind kind, std::string name, Rect rect, Control* parent);
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  Screen& screen() const { return screen_; }
  ControlKind kind() const { return kind_; }
  const std::string& name() const { return name_; }
  // The frame that holds this control (its position is relative to the frame), or null.
  Control* parent() const { return parent_; }

  // Caption of a label, button, frame or check box; text of a text box. Setting a label's
  // caption fires its change event, every time.
  const std::string& caption() const { return caption_; }
  void setCaption(const std::string& text);
  const std::string& text() const { return caption_; }
  void setText(const std::string& text) { setCaption(text); }
  // The player typed into a text box: keep the text, without telling the front end back.
  void setTextFromUser(const std::string& text) { caption_ = text; }

  const Rect& rect() const { return rect_; }
  int left() const { return rect_.left; }
  int top() const { return rect_.top; }
  void setLeft(int twips);
  void setTop(int twips);
  void setRect(Rect r);

  Color foreColor() const { return fore_; }
  Color backColor() const { return back_; }
  // Whether the screen gave the control its colours; where it gave none, the front end dresses
  // the control in the game's own.
  bool foreColorGiven() const { return foreGiven_; }
  bool backColorGiven() const { return backGiven_; }
  bool transparent() const { return transparent_; }
  void setForeColor(Color c);
  void setBackColor(Color c);
  void setTransparent(bool t);

  const Font& font() const { return font_; }
  void setFont(Font f);

  bool visible() const { return visible_; }
  void setVisible(bool v);
  bool enabled() const { return enabled_; }
  void setEnabled(bool e);
  const std::string& toolTip() const { return toolTip_; }
  void setToolTip(const std::string& t);

  // List boxes: rows written by position. Each text is kept once however many rows show it (a
  // bag of thousands of the same few foods).
  std::size_t rowCount() const { return rowText_.size(); }
  const std::string& row(std::size_t i) const { return texts_[rowText_[i]]; }
  // Every row's text, in order.
  std::vector<std::string> rows() const;
  // Writes row i; when the list is shorter, blank rows are added up to it. Every write that
  // changes the list is announced to the front end with the span it changed (Host::rowsChanged);
  // a row written with the text it has changes nothing.
  void setRow(std::size_t i, const std::string& text);
  // The rows below row i move up one, over it, and the last row is left blank: what writing each
  // of them with the text of the row below does, in one step (a list is never shortened).
  void dropRow(std::size_t i);
  void clearRows();
  int listIndex() const { return listIndex_; }  // the selected row, -1 for none
  void setListIndex(int i);

  // Text boxes: a free text tag (no display), read-only and multi-line flags.
  const std::string& tag() const { return tag_; }
  void setTag(const std::string& t) { tag_ = t; }
  bool multiLine() const { return multiLine_; }
  bool readOnly() const { return readOnly_; }
  void setMultiLine(bool m) { multiLine_ = m; }
  void setReadOnly(bool r) { readOnly_ = r; }

  // Images: the picture file (a full path; empty for none). A missing file shows nothing.
  const std::string& picture() const { return picture_; }
  void setPicture(const std::string& path);
  // When true the image keeps its rectangle; otherwise it takes the picture's own size.
  bool stretch() const { return stretch_; }
  void setStretch(bool s) { stretch_ = s; }

  // Check boxes: 0 unchecked, 1 checked.
  int value() const { return value_; }
  void setValue(int v);

  // Word wrap of a label's caption.
  bool wordWrap() const { return wordWrap_; }
  void setWordWrap(bool w) { wordWrap_ = w; }

  // What a screen reader calls a control whose caption does not say it (a picture); empty for
  // the caption, or the caption of its label.
  const std::string& accessibleName() const { return accessibleName_; }
  void setAccessibleName(const std::string& name);
  // The label that captions this control (a place's name under its picture, a box's name beside
  // it): a screen reader names the control after it.
  Control* labelledBy() const { return labelledBy_; }
  void setLabelledBy(Control& label) { labelledBy_ = &label; }
  // A secret for the mouse alone (the title's glowing eyes): no key reaches it and a screen reader
  // is not told of it.
  bool mouseOnly() const { return mouseOnly_; }
  void setMouseOnly(bool m) { mouseOnly_ = m; }
  // The heading of its window (the settings' 游戏已暂停): a screen reader reads it as the window's
  // title; no key reaches it, whatever its mouse events.
  bool heading() const { return heading_; }
  void setHeading(bool h) { heading_ = h; }
  // A label whose every new caption a screen reader reads out as it comes (the battle's
  // countdown): it holds the focus when its window opens, without a mark, as it is no button.
  bool announced() const { return announced_; }
  void setAnnounced(bool a) { announced_ = a; }

  // Handlers, one per event.
  std::function<void()> onClick;
  std::function<void()> onDblClick;
  std::function<void()> onChange;

  // Raised by the front end (or a test). They reach the handler only while the screen is
  // loaded and the control can be clicked (visible and enabled, inside visible frames).
  void click();
  void dblClick();
  // A list row chosen with the mouse: selects it, then clicks.
  void clickRow(int row);
  void dblClickRow(int row);
  // A check box clicked by the player: toggles the value, then clicks.
  void toggle();

  bool clickable() const;

 private:
  void changed(Prop what);
  // Where a text is in texts_, kept there if it is new.
  std::size_t textIndex(const std::string& text);
  void dispatch(const std::function<void()>& handler);

  Screen& screen_;
  ControlKind kind_;
  std::string name_;
  Control* parent_;
  std::string caption_;
  Rect rect_;
  Color fore_ = colors::WindowText;
  Color back_ = colors::ButtonFace;
  bool foreGiven_ = false;
  bool backGiven_ = false;
  bool transparent_ = false;
  Font font_;
  bool visible_ = true;
  bool enabled_ = true;
  std::string toolTip_;
  std::vector<std::size_t> rowText_;                          // of each row, its text in texts_
  std::deque<std::string> texts_{""};                         // each text once, the blank one first
  std::unordered_map<std::string_view, std::size_t> textOf_;  // where each text is in texts_
  std::array<std::size_t, 8> recentTexts_{};                  // the texts written last
  std::size_t nextRecent_ = 0;
  int listIndex_ = -1;
  std::string tag_;
  bool multiLine_ = false;
  bool readOnly_ = false;
  std::string picture_;
  bool stretch_ = false;
  int value_ = 0;
  bool wordWrap_ = true;
  std::string accessibleName_;
  Control* labelledBy_ = nullptr;
  bool mouseOnly_ = false;
  bool heading_ = false;
  bool announced_ = false;
};

// A timer of a screen. Its handler runs one at a time and is never re-entered, not even while a
// message box it opened is still open.
class Timer {
 public:
  Timer(Screen& screen, std::string name, int intervalMs, bool enabled);
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  Screen& screen() const { return screen_; }
  const std::string& name() const { return name_; }
  int interval() const { return interval_; }
  bool enabled() const { return enabled_; }
  // Enabling a disabled timer starts its interval anew; enabling an enabled one changes nothing.
  void setEnabled(bool e);
  // A new interval starts counting anew.
  void setInterval(int ms);
  // True while the timer counts: enabled, a positive interval and its screen loaded.
  bool running() const;
  bool inHandler() const { return inHandler_; }

  std::function<void()> onTimer;

  // Called by the host when the interval has passed.
  void fire();

 private:
  Screen& screen_;
  std::string name_;
  int interval_;
  bool enabled_;
  bool inHandler_ = false;
};

// A media player: a file name and the commands "open", "play", "stop", "close".
class MediaPlayer {
 public:
  static constexpr int ModeNotOpen = 524;
  static constexpr int ModeStopped = 525;
  static constexpr int ModePlaying = 526;

  MediaPlayer(Screen& screen, std::string name);
  ~MediaPlayer();
  MediaPlayer(const MediaPlayer&) = delete;
  MediaPlayer& operator=(const MediaPlayer&) = delete;

  const std::string& name() const { return name_; }
  const std::string& fileName() const { return fileName_; }
  void setFileName(const std::string& path) { fileName_ = path; }
  // "open", "play", "stop" or "close"; any other command is ignored.
  void command(const std::string& cmd);
  int mode() const;

 private:
  friend class Screen;
  void shutdown();

  Screen& screen_;
  std::string name_;
  std::string fileName_;
  std::unique_ptr<MediaDevice> device_;
  bool open_ = false;
};

}  // namespace thl
