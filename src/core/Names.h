#pragma once
// Tags and object names that the game looks up or compares; the scene data gives them exactly.

namespace sw::names {

inline constexpr const char* kPlayer = "Player";
inline constexpr const char* kEnemyBoat = "EnemyBoat";
inline constexpr const char* kCrates = "Crates";
inline constexpr const char* kLand = "Land";
inline constexpr const char* kSunk = "sunk";

} // namespace sw::names
