// Every picture of the game, painted in code.
#pragma once

#include <QImage>
#include <QString>

namespace art {

// Title screen, 900x600, with the storm over the tower at the given glow level (0..1).
QImage paintTitle(double storm = 0.25);
// The 520x200 flicker picture drawn at (380, 0) of the title screen, at a glow level (0..1).
QImage paintTitleFlicker(double storm);

QImage paintCombatBackground();  // 672x535
QImage paintCampBackground();    // 900x600
QImage paintMapBackground();     // 900x600
QImage paintPlayerBackground();  // 900x600
QImage paintSleep();             // 450x317
QImage paintEyes();              // 120x39

// The pause menu, 318x201.
QImage paintSettingsBackground();

enum class Monster { Zombie, Wolf, Blob, Brute, PaleGhost, RedGhost };
QImage paintMonster(Monster m);  // 80x76

enum class Place { City, Forest, Town, Mountains, Camp, Cabin, Gate, Unknown1, Unknown2 };
QImage paintPlace(Place place, int w, int h);

QImage paintAppIcon(int size);  // size x size, with transparency
QByteArray appIconSvg();        // the same icon as shapes, for any size

}  // namespace art
