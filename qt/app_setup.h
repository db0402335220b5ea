// Program-wide settings of the Qt front end that must be in place before any window exists.
#pragma once

#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>

class QIcon;

namespace thl {

class QtHost;

// The program's name (the window class that desktops group the windows under, named in its menu
// entry), version and icon for every window, and Qt's own texts (the right-click menu of a text
// box, …) in Chinese. dataFolder holds date/. Call after the QApplication is created and before
// any widget. The icon (eight pictures to decode and hand to the window system) waits until the
// first window is drawn or the first box shows.
void setupApplication(const QString& dataFolder, QtHost& host);

// The game's icon at every size it is painted in, from the data folder.
QIcon gameIcon(const QString& dataFolder);

// The game's font faces: "楷体"/"KaiTi" draw with AR PL UKai CN and "宋体"/"SimSun" with
// AR PL UMing CN where they are installed, else with a common Chinese face or the one fontconfig
// picks for Simplified Chinese; the application's default font becomes 宋体 9 pt. Call after the
// QApplication is created and before any widget. Asking fontconfig takes a few milliseconds: with
// askFontconfig false, addFontconfigChineseFace() does that part later, before any text is drawn.
void setupApplicationFonts(bool askFontconfig = true);
void addFontconfigChineseFace();

// When no installed face holds the characters of the title screen, what to tell the player, in
// English and pinyin (a Chinese character would not show either) with the packages that bring
// one; empty when one is installed.
QString missingChineseFaceNotice();

// The largest window of the game (the camp and the player screen), in pixels at scale 1.
inline constexpr QSize kLargestWindow(900, 600);

// The scale factor (QT_SCALE_FACTOR) at which a window of the given size, with a window manager's
// frame around it, fits an available area of a monitor. available is that area as Qt gives it at
// the factor asked (in pixels of that scale). The factor asked when the window fits; else the
// largest multiple of 1/20 that fits, never below 1/2.
double fittingScaleFactor(QSizeF available, double asked, QSize window);

// The scale factor the game is to run at instead of the one in force (QT_SCALE_FACTOR, else 1)
// because its largest window would not fit the available area of the primary monitor at that
// one; 0 when it fits. Call once the QApplication is created.
double lowerScaleToFit();

// The game's dress for every control and box (GameStyle) and its palette. Call after the
// QApplication is created and before any widget.
void setupApplicationStyle();

// The folder that holds the game's data (date/): the program's own folder in a build, else the
// installed data folder found from it; empty when neither has it. Also names, in looked, the
// folders looked in.
QString findDataFolder(const QString& programFolder, QStringList* looked = nullptr);

}  // namespace thl
