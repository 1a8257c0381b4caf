// The saved profile is one JSON document, indented and with the values in key order, so that a player or a
// developer can read and edit it:
//
//   {
//     "version": 1,
//     "values": {
//       "Coin": 200,
//       "Sail": "White"
//     }
//   }
//
// "version" is the integer 1 and "values" maps each key to either a JSON integer in the 32-bit signed range
// or a JSON string; the document has no other members. Anything else is a corrupt profile, moved aside
// whole: not JSON, truncated, an empty file, a number the parser cannot hold (1e309), a top level that is
// not an object, a missing or different version, a missing or non-object "values", an unknown top-level
// member, a value that is a float, a boolean, null, an array or an object, and an integer outside the
// 32-bit range.
//
// An out-of-range integer makes the whole profile corrupt rather than leaving that key absent: the game
// never writes one, so the file was damaged or edited by hand, and dropping the key quietly would lose it
// for good at the next save. Moving the file aside keeps every byte of it where the player can find it.
//
// A key the game itself reads is the exception: when it holds a value of any other kind than the game
// reads it as ("MusicVolume": 0.5, "Sail": 7), that one key is left out and named, and the rest loads.
// One setting edited by hand must not cost the player the coins beside it; the store keeps a copy of the
// file aside, so nothing is lost there either.
//
// A document that would be larger than kMaxProfileBytes indented is written on one line: with many keys
// the indentation alone could carry it past the size that the loader accepts.
//
// Texts are stored as given; bytes that are not valid UTF-8 are written as U+FFFD, because JSON cannot
// carry them.

#include "platform/prefs/ProfileFormat.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <nlohmann/json.hpp>

namespace sw {

namespace {

constexpr int kVersion = 1;

bool inInt32Range(const nlohmann::json& value) {
    // The parser keeps non-negative numbers unsigned; those past the signed 64-bit range would wrap in
    // get<std::int64_t>(), so they are compared unsigned.
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    return value.is_number_unsigned()
               ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(kMax)
               : value.get<std::int64_t>() >= kMin && value.get<std::int64_t>() <= kMax;
}

// A string or an integer in range.
void addValue(ProfileValues& out, const std::string& key, const nlohmann::json& value) {
    if (value.is_string()) {
        out.emplace(key, value.get<std::string>());
    } else {
        out.emplace(key, static_cast<std::int32_t>(value.get<std::int64_t>()));
    }
}

const KnownKey* findKnown(std::span<const KnownKey> known, std::string_view key) {
    auto found = std::find_if(known.begin(), known.end(), [key](const KnownKey& k) { return k.name == key; });
    return found != known.end() ? &*found : nullptr;
}

// What a value is, for the line that names a key holding the wrong kind.
std::string kindOf(const nlohmann::json& value) {
    if (value.is_number_integer()) {
        return inInt32Range(value) ? "an integer" : "an integer outside the 32-bit range";
    }
    if (value.is_number_float()) {
        return "a number with a fraction or an exponent";
    }
    if (value.is_string()) {
        return "a text";
    }
    if (value.is_boolean()) {
        return "a boolean";
    }
    if (value.is_null()) {
        return "null";
    }
    return value.is_array() ? "an array" : "an object";
}

std::optional<std::string> parseDocument(std::string_view text, ProfileValues& out,
                                         std::span<const KnownKey> known, std::vector<std::string>* misfits) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        return "not valid JSON (at byte " + std::to_string(e.byte) + ")";
    }
    if (!doc.is_object()) {
        return std::string("the top level is not an object");
    }
    for (const auto& [name, member] : doc.items()) {
        if (name != "version" && name != "values") {
            return "unknown member " + quotedForLog(name);
        }
    }
    auto version = doc.find("version");
    if (version == doc.end() || !version->is_number_integer() || version->get<std::int64_t>() != kVersion) {
        return "no \"version\": " + std::to_string(kVersion);
    }
    auto values = doc.find("values");
    if (values == doc.end() || !values->is_object()) {
        return std::string("no \"values\" object");
    }
    for (const auto& [key, value] : values->items()) {
        const KnownKey* knownAs = findKnown(known, key);
        const bool isInt32 = value.is_number_integer() && inInt32Range(value);
        if (knownAs != nullptr) {
            const bool wantsText = knownAs->type == KnownKey::Type::Text;
            if (wantsText ? value.is_string() : isInt32) {
                addValue(out, key, value);
            } else if (misfits != nullptr) {
                misfits->push_back(quotedForLog(key) + " holds " + kindOf(value) + ", not " +
                                   (wantsText ? "a text" : "a 32-bit integer"));
            }
        } else if (value.is_string() || isInt32) {
            addValue(out, key, value);
        } else if (value.is_number_integer()) {
            return quotedForLog(key) + " is out of the 32-bit range";
        } else {
            return quotedForLog(key) + " is neither an integer nor a text";
        }
    }
    return std::nullopt;
}

} // namespace

std::string quotedForLog(std::string_view text) {
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<std::string> parseProfile(std::string_view text, ProfileValues& out,
                                        std::span<const KnownKey> known, std::vector<std::string>* misfits) {
    out.clear();
    if (misfits != nullptr) {
        misfits->clear();
    }
    std::optional<std::string> problem;
    // The parser reports most faults as parse_error, but a number past the range of a double is an
    // out_of_range, and running out of memory is a bad_alloc: every one of them means this text cannot
    // be the profile, and none may stop the game from starting.
    try {
        problem = parseDocument(text, out, known, misfits);
    } catch (const std::exception& e) {
        problem = "cannot be read as a profile (" + quotedForLog(e.what()) + ")";
    }
    if (problem) {
        out.clear();
        if (misfits != nullptr) {
            misfits->clear();
        }
    }
    return problem;
}

namespace {

// The document written member by member: building it as a JSON object first would cost time in the
// square of the keys, as an ordered object looks each new key up among all the earlier ones.
std::string documentOf(const ProfileValues& values, bool indented) {
    const char* open = indented ? "{\n  \"version\": " : "{\"version\":";
    const char* valuesOpen = indented ? ",\n  \"values\": {" : ",\"values\":{";
    const char* entryIndent = indented ? "\n    " : "";
    const char* colon = indented ? ": " : ":";
    std::string out = open + std::to_string(kVersion) + valuesOpen;
    bool first = true;
    for (const auto& [key, value] : values) {
        out += first ? "" : ",";
        out += entryIndent;
        out += quotedForLog(key);
        out += colon;
        if (const auto* number = std::get_if<std::int32_t>(&value)) {
            out += std::to_string(*number);
        } else {
            out += quotedForLog(std::get<std::string>(value));
        }
        first = false;
    }
    if (indented && !values.empty()) {
        out += "\n  ";
    }
    out += indented ? "}\n}\n" : "}}\n";
    return out;
}

} // namespace

std::string writeProfile(const ProfileValues& values) {
    std::string text = documentOf(values, true);
    return text.size() <= kMaxProfileBytes ? text : documentOf(values, false);
}

} // namespace sw
