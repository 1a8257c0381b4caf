#pragma once
// The game's pictograms: coins, chests, the compass and the rest, drawn as layered distance shapes in
// a unit square, so that they stay crisp at any size and need no image files. registerPictograms()
// hands them to the UI at start; scene code shows them through these Sprite values. A new pictogram
// is one more name here and one more entry in the table of Pictograms.cpp.

#include "platform/Ui.h"

namespace sw {

namespace pictogram {
// A ship's heading marker, pointing up.
inline constexpr Sprite Arrow = Sprite::pictogram(0);
// A close mark.
inline constexpr Sprite Cross = Sprite::pictogram(1);
inline constexpr Sprite Crosshair = Sprite::pictogram(2);
// Tinted by the chest's kind; the accent colours its bands.
inline constexpr Sprite Chest = Sprite::pictogram(3);
inline constexpr Sprite Plank = Sprite::pictogram(4);
inline constexpr Sprite Coin = Sprite::pictogram(5);
inline constexpr Sprite Cannonball = Sprite::pictogram(6);
inline constexpr Sprite Heart = Sprite::pictogram(7);
inline constexpr Sprite Anchor = Sprite::pictogram(8);
inline constexpr Sprite Flag = Sprite::pictogram(9);
inline constexpr Sprite Compass = Sprite::pictogram(10);
inline constexpr Sprite Palm = Sprite::pictogram(11);
inline constexpr Sprite Skull = Sprite::pictogram(12);
inline constexpr Sprite Star = Sprite::pictogram(13);
inline constexpr Sprite Map = Sprite::pictogram(14);
inline constexpr Sprite Pause = Sprite::pictogram(15);
inline constexpr Sprite Sail = Sprite::pictogram(16);
inline constexpr Sprite Cannon = Sprite::pictogram(17);
inline constexpr Sprite Hull = Sprite::pictogram(18);
inline constexpr Sprite Check = Sprite::pictogram(19);
inline constexpr Sprite Lock = Sprite::pictogram(20);
// A play mark in a ring: a recorded voyage to watch.
inline constexpr Sprite Watch = Sprite::pictogram(21);
// How many there are: Sprite::pictogram(0) to Sprite::pictogram(kCount - 1).
inline constexpr int kCount = 22;
} // namespace pictogram

// Adds every pictogram above to `ui`.
void registerPictograms(Ui& ui);

} // namespace sw
