#pragma once
// The baked UI font atlas kept on disk between runs: baking its distance fields costs about a third of
// a second of processor time at every start, and the result is the same as long as the font files and
// the bake's settings are. The file is only ever a cache: one that is missing, damaged, cut short,
// tampered with or made from other fonts reads as nothing, and the atlas is baked again (where the fonts
// are there to bake it from).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Font.h"

namespace sw {

// FNV-1a over `size` bytes, continuing from `seed`: the key of a bake is its font files' bytes and its
// settings run through this.
std::uint64_t hashBytes(const void* data, std::size_t size, std::uint64_t seed = 0xcbf29ce484222325ull);

// "" when the atlas can be drawn from as it stands: each face's heights positive and of one line, every
// glyph's box the right way round, the size of its rectangle in the atlas and inside it, advances and
// kerning within a few lines. Otherwise what is wrong, in a few words.
std::string atlasProblem(const FontAtlas& atlas);

struct KeptAtlas {
    std::shared_ptr<FontAtlas> atlas;
    // Why the file cannot be used when it is there, under the key asked for, but damaged or implausible;
    // "" when it is missing or was kept for other fonts (or read).
    std::string problem;
};

// The atlas kept in `file` under `key` (unset: under any key), read and checked with atlasProblem().
KeptAtlas readAtlas(const std::filesystem::path& file, std::optional<std::uint64_t> key);
// Keeps the atlas in `file` under `key` (its folder made as needed), replacing any older one whole; false
// when it cannot be written.
bool writeAtlas(const std::filesystem::path& file, std::uint64_t key, const FontAtlas& atlas);

} // namespace sw
