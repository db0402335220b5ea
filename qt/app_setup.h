// Program-wide settings of the Qt front end that must be in place before any window exists.
#pragma once

#include <QString>
#include <QStringList>

class QIcon;

namespace thl {

// The program's name (the window class that desktops group the windows under, named in its menu
// entry), version and icon for every window, and Qt's own texts (the right-click menu of a text
// box, …) in Chinese. dataFolder holds date/. Call after the QApplication is created and before
// any widget.
void setupApplication(const QString& dataFolder);

// The game's icon at every size it is painted in, from the data folder.
QIcon gameIcon(const QString& dataFolder);

// The game's font faces: "楷体"/"KaiTi" draw with AR PL UKai CN and "宋体"/"SimSun" with
// AR PL UMing CN where they are installed, else with a common Chinese face or the one fontconfig
// picks for Simplified Chinese; the application's default font becomes 宋体 9 pt. Call after the
// QApplication is created and before any widget. Asking fontconfig takes a few milliseconds: with
// askFontconfig false, addFontconfigChineseFace() does that part later, before any text is drawn.
void setupApplicationFonts(bool askFontconfig = true);
void addFontconfigChineseFace();

// The folder that holds the game's data (date/): the program's own folder in a build, else the
// installed data folder found from it; empty when neither has it. Also names, in looked, the
// folders looked in.
QString findDataFolder(const QString& programFolder, QStringList* looked = nullptr);

}  // namespace thl
