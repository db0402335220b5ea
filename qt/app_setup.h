// Program-wide settings of the Qt front end that must be in place before any window exists.
#pragma once

namespace thl {

// The game's font faces: "楷体"/"KaiTi" draw with AR PL UKai CN and "宋体"/"SimSun" with
// AR PL UMing CN; the application's default font becomes 宋体 9 pt. Call after the QApplication
// is created and before any widget.
void setupApplicationFonts();

}  // namespace thl
