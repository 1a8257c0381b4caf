#pragma once
// Seed codes: a sea's seed as three short words ("coral-anchor-gull") that a player can read out, type
// on a phone and paste into a message, so that a friend sails the same sea. Each word stands for 8 bits
// of the seed, so the codes cover the seeds below kSeedCodeSpace; a larger seed is written as its number.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace sw {

// Seeds below this have a code of three words.
inline constexpr std::uint64_t kSeedCodeSpace = std::uint64_t{1} << 24;

// The 256 words of the codes, in the order of the byte each stands for.
std::span<const std::string_view> seedWords();

// "coral-anchor-gull": lower case, joined by '-'; nothing for a seed past the code space.
std::optional<std::string> seedCode(std::uint64_t seed);
// How a seed is shown: its code, or the plain number for a seed that has none.
std::string seedText(std::uint64_t seed);
// Reads a code (any case; '-', ' ' or '_' between the words, spaces round it) or a plain decimal number
// up to the largest 64-bit value. Nothing for anything else.
std::optional<std::uint64_t> parseSeed(std::string_view text);

} // namespace sw
