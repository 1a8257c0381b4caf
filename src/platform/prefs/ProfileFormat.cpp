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
// Texts are stored as given; bytes that are not valid UTF-8 are written as U+FFFD, because JSON cannot
// carry them.

#include "platform/prefs/ProfileFormat.h"

#include <exception>
#include <limits>
#include <nlohmann/json.hpp>

namespace sw {

namespace {

constexpr int kVersion = 1;

std::optional<std::string> parseDocument(std::string_view text, ProfileValues& out) {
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
        if (value.is_string()) {
            out.emplace(key, value.get<std::string>());
        } else if (value.is_number_integer()) {
            // The parser keeps non-negative numbers unsigned; those past the signed 64-bit range would
            // wrap in get<std::int64_t>(), so they are compared unsigned.
            constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
            constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
            bool inRange = value.is_number_unsigned()
                               ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(kMax)
                               : value.get<std::int64_t>() >= kMin && value.get<std::int64_t>() <= kMax;
            if (!inRange) {
                return quotedForLog(key) + " is out of the 32-bit range";
            }
            out.emplace(key, static_cast<std::int32_t>(value.get<std::int64_t>()));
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

std::optional<std::string> parseProfile(std::string_view text, ProfileValues& out) {
    out.clear();
    std::optional<std::string> problem;
    // The parser reports most faults as parse_error, but a number past the range of a double is an
    // out_of_range, and running out of memory is a bad_alloc: every one of them means this text cannot
    // be the profile, and none may stop the game from starting.
    try {
        problem = parseDocument(text, out);
    } catch (const std::exception& e) {
        problem = "cannot be read as a profile (" + quotedForLog(e.what()) + ")";
    }
    if (problem) {
        out.clear();
    }
    return problem;
}

std::string writeProfile(const ProfileValues& values) {
    nlohmann::ordered_json members = nlohmann::ordered_json::object();
    for (const auto& entry : values) {
        std::visit([&members, &entry](const auto& v) { members[entry.first] = v; }, entry.second);
    }
    nlohmann::ordered_json doc = {{"version", kVersion}, {"values", std::move(members)}};
    return doc.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

} // namespace sw
