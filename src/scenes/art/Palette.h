/*
 * Gives the sea world's colours as compile-time constants, so a colour needs no setup before it is
 * read and every source file that includes them shares the same objects. Channels are written as
 * 8-bit values from 0 to 255. Wood, sand, grass and rock each have a base colour with darker,
 * lighter or wetter shades, so changing one base means checking its companions too.
 */
#pragma once
// The colours of the sea world.

#include "platform/Math.h"

namespace sw::art {

inline constexpr Color kWood = Color::rgb8(156, 102, 58);
inline constexpr Color kWoodDark = Color::rgb8(112, 70, 40);
inline constexpr Color kWoodLight = Color::rgb8(196, 150, 98);
inline constexpr Color kWetWood = Color::rgb8(84, 66, 52);
inline constexpr Color kSand = Color::rgb8(240, 216, 160);
inline constexpr Color kSandWet = Color::rgb8(214, 188, 132);
inline constexpr Color kGrass = Color::rgb8(112, 184, 78);
inline constexpr Color kGrassDark = Color::rgb8(78, 150, 64);
inline constexpr Color kLagoon = Color::rgb8(96, 214, 208);
inline constexpr Color kRock = Color::rgb8(138, 140, 146);
inline constexpr Color kRockDark = Color::rgb8(104, 106, 114);
inline constexpr Color kPalmTrunk = Color::rgb8(150, 112, 72);
inline constexpr Color kPalmLeaf = Color::rgb8(62, 160, 72);
inline constexpr Color kPalmLeafLight = Color::rgb8(98, 196, 86);
inline constexpr Color kCoconut = Color::rgb8(96, 66, 40);
inline constexpr Color kSailWhite = Color::rgb8(250, 248, 240);
inline constexpr Color kIron = Color::rgb8(70, 72, 78);
inline constexpr Color kEnemyHull = Color::rgb8(58, 46, 44);
inline constexpr Color kEnemyTrim = Color::rgb8(150, 40, 36);
inline constexpr Color kEnemySail = Color::rgb8(200, 48, 44);
inline constexpr Color kFlagRed = Color::rgb8(220, 60, 50);
inline constexpr Color kRoof = Color::rgb8(180, 70, 52);
inline constexpr Color kLantern = Color::rgb8(255, 214, 120);
inline constexpr Color kGold = Color::rgb8(240, 196, 64);
// A ghost ship's colours are its own washed this far towards a pale sea-glass.
inline constexpr Color kGhostPale = Color::rgb8(224, 242, 255);
// A share from 0 to 1: in a linear blend, 0.6 leaves 0.4 of the ship's own colour.
inline constexpr float kGhostWash = 0.6f;

} // namespace sw::art
