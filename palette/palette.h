// The game's palette: the colours of the pictures' night, wood, leather, parchment and metal, which
// the front end also dresses its controls in. Plain numbers, for the painting and the widgets
// alike.
#pragma once

namespace thl::palette {

struct Shade {
  int r, g, b;
};

// Night and fire.
inline constexpr Shade kNight{14, 11, 30};
inline constexpr Shade kSoot{12, 9, 14};
inline constexpr Shade kEmber{222, 96, 38};
inline constexpr Shade kGlow{250, 176, 90};
inline constexpr Shade kRust{142, 58, 36};
inline constexpr Shade kTeal{58, 118, 120};
// Leather: the camp's night-black panel, its tooled border, the survivor's brown sheet.
inline constexpr Shade kNightLeather{16, 11, 12};
inline constexpr Shade kTooledLeather{44, 30, 26};
inline constexpr Shade kLeather{62, 38, 30};
// Wood: the planks of the camp's board, light at the top and dark at the bottom.
inline constexpr Shade kPlankLight{44, 30, 24};
inline constexpr Shade kPlankDark{26, 18, 15};
inline constexpr Shade kWood{108, 72, 44};
// Metal: bronze rules and brass fittings.
inline constexpr Shade kBronze{138, 98, 58};
inline constexpr Shade kBrass{196, 150, 84};
inline constexpr Shade kBrassDark{142, 98, 48};
// Paper and the ink on it.
inline constexpr Shade kParchment{226, 208, 168};
inline constexpr Shade kMapPaper{206, 180, 134};
inline constexpr Shade kWeathered{150, 112, 70};
inline constexpr Shade kInk{56, 36, 26};

}  // namespace thl::palette
