// Every picture of the game, painted in code.
#pragma once

#include <QImage>
#include <QString>

namespace art {

class ScreenLayout;

// Each picture behind a screen is painted from that screen's layout: its frames, headings and
// calm grounds lie where the screen's own controls are. Sizes are in the screen's pixels; each
// picture is painted at a scale (1, or 2 for a display at twice the size), with that many pixels
// of its own to each of them.

// Title screen, 900x600, with the storm over the tower at the given glow level (0..1).
QImage paintTitle(const ScreenLayout& title, double storm, int scale);
// The flicker picture, the title screen cut out at its control, at a glow level (0..1).
QImage paintTitleFlicker(const ScreenLayout& title, double storm, int scale);
// The glowing eyes on the title screen cut out at their control, over the title picture painted at
// the same scale.
QImage paintEyes(const ScreenLayout& title, const QImage& titlePicture, int scale);

QImage paintCombatBackground(int scale);                              // 672x535
QImage paintCampBackground(const ScreenLayout& camp, int scale);      // 900x600
QImage paintPlayerBackground(const ScreenLayout& player, int scale);  // 900x600
QImage paintSleep(const ScreenLayout& sleep, int scale);              // 450x317

// The pause menu, 318x201.
QImage paintSettingsBackground(const ScreenLayout& settings, int scale);

// A monster on the picture key colour, which the game's windows show through: it stands in the
// street wherever it jumps. 80x76.
enum class Monster { Zombie, Wolf, Blob, Brute, PaleGhost, RedGhost };
QImage paintMonster(Monster m, int scale);

// The map with every place drawn on it, 900x600. The map's background is all of it, and each
// place's picture is the same map cut out at that place's control, so the places sit in the map
// without an edge.
enum class Place { City, Forest, Town, Mountains, Camp, Cabin, Gate, Unknown1, Unknown2 };
QImage paintMapScene(const ScreenLayout& map, int scale);

QImage paintAppIcon(int size);  // size x size, with transparency
QByteArray appIconSvg();        // the same icon as shapes, for any size

}  // namespace art
