// The named colours of the game's art. Every sprite is drawn at 245/255 of its colour, so the
// bright colours sit a little higher than they should look on screen
#pragma once

#include <raylib.h>

namespace art::palette {

// The one dark contour of every sprite
constexpr Color ink{30, 24, 38, 255};
constexpr Color inkSoft{58, 50, 66, 255};
// Drop shadows on the floor: see-through, so the floor shows under them
constexpr Color floorShadow{20, 16, 28, 80};

constexpr Color skin{242, 188, 146, 255};
// Both characters use it for the whole far hand, lit cells and shaded cells alike.
constexpr Color skinShade{208, 140, 106, 255};
constexpr Color eye{36, 28, 40, 255};
constexpr Color mouth{168, 92, 78, 255};

// Shades the prisoner's hair, and is the only hair colour of the cop.
constexpr Color hairDark{72, 46, 34, 255};
constexpr Color hair{104, 68, 46, 255};

// Prisoner's jumpsuit
constexpr Color jumpsuitLight{255, 168, 72, 255};
constexpr Color jumpsuit{240, 124, 36, 255};
constexpr Color jumpsuitShade{192, 84, 26, 255};
// The far limbs take jumpsuitShade as their base and this as their shade, one step darker than the
// near limbs.
constexpr Color jumpsuitDeep{146, 60, 24, 255};
constexpr Color tag{244, 240, 226, 255};
constexpr Color sneaker{226, 228, 232, 255};
// The sole of the near shoe, and the upper of the far one.
constexpr Color sneakerShade{160, 164, 176, 255};

// Cop's uniform
constexpr Color uniformLight{74, 104, 170, 255};
constexpr Color uniform{44, 68, 128, 255};
constexpr Color uniformShade{30, 46, 92, 255};
// Shades the far sleeve; the same legend letter also puts it on the cap band and the shirt collar.
constexpr Color uniformDeep{22, 32, 66, 255};
constexpr Color trousers{38, 56, 106, 255};
constexpr Color trousersShade{28, 40, 80, 255};
constexpr Color trousersDeep{20, 28, 58, 255};
// Also the cop's near sole and his entire far shoe.
constexpr Color capPeak{24, 24, 32, 255};
constexpr Color leather{40, 36, 44, 255};
constexpr Color leatherShine{90, 86, 98, 255};

constexpr Color goldLight{255, 236, 140, 255};
constexpr Color gold{240, 190, 50, 255};
constexpr Color goldShade{188, 128, 30, 255};
constexpr Color goldDeep{128, 80, 24, 255};

constexpr Color alarmLight{255, 120, 100, 255};
constexpr Color alarm{232, 36, 44, 255};
constexpr Color alarmShade{160, 20, 36, 255};
// Drawn as a second outline around the ink one, so the mark's grid needs two free cells on each
// side.
constexpr Color alarmGlow{255, 222, 70, 255};

constexpr Color heartLight{255, 150, 160, 255};
constexpr Color heart{226, 40, 62, 255};
constexpr Color heartShade{156, 22, 48, 255};
constexpr Color shine{255, 255, 255, 255};

constexpr Color steelLight{188, 198, 210, 255};
constexpr Color steel{138, 150, 166, 255};
constexpr Color steelShade{98, 108, 126, 255};
// Besides the icon's frame colour, the sole of the prisoner's far shoe.
constexpr Color steelDeep{66, 72, 90, 255};
constexpr Color cellDark{26, 26, 36, 255};
constexpr Color cellDim{48, 46, 62, 255};

constexpr Color paintLight{128, 186, 118, 255};
constexpr Color paint{82, 148, 82, 255};
constexpr Color paintShade{54, 108, 64, 255};
constexpr Color paintDeep{38, 76, 50, 255};

// Slab tones shift this by -4 to 5 and shaded edges by another -10: red falls to 126 - 14 = 112,
// still lighter than the joint's 100.
constexpr Color concrete{126, 126, 120, 255};
// Cracks are set to this flat colour, replacing whatever speckle or patch lay there.
constexpr Color concreteShade{112, 112, 108, 255};
constexpr Color concreteJoint{100, 100, 97, 255};

constexpr Color keyLight{244, 240, 232, 255};
constexpr Color keyFace{206, 204, 212, 255};
constexpr Color keyFacePressed{164, 162, 174, 255};
constexpr Color keySide{124, 122, 138, 255};
constexpr Color keySidePressed{100, 98, 114, 255};

constexpr Color buttonLight{255, 176, 86, 255};
// The lower face is derived from this by taking 14 off each channel, giving 218, 104, 20; a new
// value here moves both.
constexpr Color button{232, 118, 34, 255};
constexpr Color buttonShade{170, 76, 26, 255};
constexpr Color buttonHoverLight{255, 214, 130, 255};
constexpr Color buttonHover{255, 154, 54, 255};
constexpr Color buttonHoverShade{196, 96, 30, 255};
// Shared by the resting and hovered looks, for the button's contour and the lettering's.
constexpr Color buttonEdge{110, 46, 22, 255};
constexpr Color lettering{255, 248, 228, 255};

} // namespace art::palette
