#pragma once
// The saved profile's document: turning its text into values and back. Every profile store (the file on
// the desktop, and any other) keeps the same document, and the profile fuzzer drives parseProfile().
// Internal to platform/prefs: game code sees only Prefs.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace sw {

using ProfileValues = std::map<std::string, std::variant<std::int32_t, std::string>, std::less<>>;

// Fills `out` from a profile document and returns nothing, or returns why the text is not a profile (one
// line, for the error log) and leaves `out` empty. Never throws: whatever goes wrong while reading the
// text, a number too large for the parser included, is a reason.
std::optional<std::string> parseProfile(std::string_view text, ProfileValues& out);

// The document holding `values`, indented, keys in order, ending in a newline. Texts that are not valid
// UTF-8 are written with U+FFFD in place of the bad bytes.
std::string writeProfile(const ProfileValues& values);

// A text as JSON writes it, quoted and escaped, so that an error line naming it stays one line.
std::string quotedForLog(std::string_view text);

} // namespace sw
