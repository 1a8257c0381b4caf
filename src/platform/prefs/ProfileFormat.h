#pragma once
// The saved profile's document: turning its text into values and back. Every profile store (the file on
// the desktop, and any other) keeps the same document, and the profile fuzzer drives parseProfile().
// Internal to platform/prefs: game code sees only Prefs.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/Prefs.h"

namespace sw {

using ProfileValues = std::map<std::string, std::variant<std::int32_t, std::string>, std::less<>>;

// A real profile is well under a kilobyte; no document past this is read as a profile, so none past it
// is ever written.
constexpr std::size_t kMaxProfileBytes = 1 << 20;

// Fills `out` from a profile document and returns nothing, or returns why the text is not a profile (one
// line, for the error log) and leaves `out` empty. A key of `known` whose value is not of its type is
// left out of `out` and named in `misfits` (in key order) instead of making the whole document corrupt.
// Never throws: whatever goes wrong while reading the text, a number too large for the parser included,
// is a reason.
std::optional<std::string> parseProfile(std::string_view text, ProfileValues& out,
                                        std::span<const KnownKey> known = {},
                                        std::vector<std::string>* misfits = nullptr);

// The document holding `values`, keys in order, ending in a newline: indented when that fits in
// kMaxProfileBytes, else on one line, which may still be too large (the caller refuses to write that).
// Texts that are not valid UTF-8 are written with U+FFFD in place of the bad bytes. Takes time in
// proportion to the size of the document.
std::string writeProfile(const ProfileValues& values);

// A text as JSON writes it, quoted and escaped, so that an error line naming it stays one line.
std::string quotedForLog(std::string_view text);

} // namespace sw
