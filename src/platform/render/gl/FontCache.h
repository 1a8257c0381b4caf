#pragma once
// The baked UI font atlas kept on disk between runs: baking its distance fields costs about a third of
// a second of processor time at every start, and the result is the same as long as the font files and
// the bake's settings are. The file is only ever a cache: one that is missing, damaged, cut short or
// made from other fonts reads as nothing, and the atlas is baked again.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/ui/Font.h"

namespace sw {

// FNV-1a over `size` bytes, continuing from `seed`: the key of a bake is its font files' bytes and its
// settings run through this.
std::uint64_t hashBytes(const void* data, std::size_t size, std::uint64_t seed = 0xcbf29ce484222325ull);

// The atlas kept in `file` under `key` (unset: under any key), or null.
std::shared_ptr<FontAtlas> readAtlas(const std::filesystem::path& file, std::optional<std::uint64_t> key);
// Keeps the atlas in `file` under `key` (its folder made as needed), replacing any older one whole; false
// when it cannot be written.
bool writeAtlas(const std::filesystem::path& file, std::uint64_t key, const FontAtlas& atlas);

} // namespace sw
