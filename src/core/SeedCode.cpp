/*
 * Turns a seed into three words and back, one word per byte with the highest byte first. Writing
 * indexes the word table with each byte; reading splits the text, finds each word's index and
 * shifts the indexes together again. Both directions share the one table, so its order is part of
 * the code format: moving a word changes the sea that an existing code names. Seeds too large for
 * three words travel as decimal numbers, which parseSeed tells apart by their first character.
 */
#include "core/SeedCode.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <vector>

namespace sw {

namespace {

// Short, unlike one another and spoken only one way: no two words sound alike, so a code read aloud
// is typed right.
constexpr std::array<std::string_view, 256> kWords = {
    "anchor",  "bay",    "beach",   "reef",   "coral",   "gull",    "wave",   "mast",   "deck",    "hull",
    "keel",    "helm",   "oar",     "rope",   "buoy",    "cove",    "dune",   "palm",   "shell",   "pearl",
    "crab",    "squid",  "whale",   "shark",  "seal",    "otter",   "heron",  "crane",  "swan",    "duck",
    "goose",   "puffin", "robin",   "finch",  "wren",    "lark",    "owl",    "hawk",   "eagle",   "raven",
    "crow",    "dove",   "kite",    "storm",  "rain",    "cloud",   "fog",    "frost",  "snow",    "wind",
    "gale",    "breeze", "squall",  "thaw",   "cape",    "bluff",   "cliff",  "rock",   "stone",   "sand",
    "salt",    "brine",  "spray",   "foam",   "surf",    "swell",   "ripple", "delta",  "river",   "creek",
    "brook",   "lake",   "pond",    "marsh",  "fen",     "moss",    "fern",   "kelp",   "lotus",   "lily",
    "daisy",   "tulip",  "iris",    "ivy",    "oak",     "pine",    "elm",    "ash",    "birch",   "maple",
    "cedar",   "willow", "alder",   "hazel",  "holly",   "laurel",  "olive",  "lemon",  "lime",    "mango",
    "plum",    "peach",  "apple",   "berry",  "cherry",  "fig",     "acorn",  "seed",   "leaf",    "bark",
    "root",    "bloom",  "petal",   "thorn",  "vine",    "grove",   "glade",  "meadow", "field",   "hill",
    "vale",    "ridge",  "peak",    "summit", "valley",  "canyon",  "mesa",   "cave",   "grotto",  "lagoon",
    "atoll",   "port",   "dock",    "jetty",  "beacon",  "lantern", "lamp",   "flag",   "banner",  "compass",
    "chart",   "map",    "cannon",  "chest",  "coin",    "gold",    "silver", "bronze", "copper",  "iron",
    "amber",   "jade",   "opal",    "ruby",   "onyx",    "topaz",   "garnet", "agate",  "quartz",  "flint",
    "slate",   "marble", "clay",    "ember",  "flame",   "spark",   "blaze",  "smoke",  "dolphin", "orca",
    "manta",   "ray",    "eel",     "cod",    "tuna",    "salmon",  "trout",  "perch",  "pike",    "carp",
    "shrimp",  "prawn",  "lobster", "clam",   "oyster",  "mussel",  "urchin", "turtle", "walrus",  "narwhal",
    "pelican", "osprey", "sparrow", "swift",  "falcon",  "condor",  "parrot", "toucan", "macaw",   "ibis",
    "stork",   "egret",  "loon",    "fox",    "wolf",    "elk",     "moose",  "badger", "beaver",  "puma",
    "tiger",   "lion",   "zebra",   "panda",  "koala",   "lemur",   "gecko",  "newt",   "frog",    "toad",
    "moth",    "bee",    "wasp",    "beetle", "cricket", "moon",    "star",   "comet",  "dawn",    "dusk",
    "noon",    "sky",    "aurora",  "nova",   "rudder",  "stern",   "galley", "cabin",  "hatch",   "boom",
    "jib",     "plank",  "barrel",  "cargo",  "crew",    "skiff",   "sloop",  "brig",   "raft",    "canoe",
    "kayak",   "ferry",  "harpoon", "net",    "hook",    "lure",
};

bool separator(char c) {
    return c == '-' || c == ' ' || c == '_';
}

// Folds ASCII capitals only and independently of the locale; other characters pass through
// unchanged and then match no word.
char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The index of the match is the byte value, so "anchor" gives 0 and "coral" 4. Only the typed side
// is folded to lower case, so the table's entries must be lower case themselves.
std::optional<std::uint64_t> wordValue(std::string_view word) {
    for (std::size_t i = 0; i < kWords.size(); ++i) {
        std::string_view w = kWords[i];
        // Sizes are compared first because this form of std::equal reads as many characters from
        // `word` as `w` has, and would run past a shorter one.
        if (w.size() == word.size() &&
            std::equal(w.begin(), w.end(), word.begin(), [](char a, char b) { return a == lower(b); })) {
            return i;
        }
    }
    return std::nullopt;
}

} // namespace

std::span<const std::string_view> seedWords() {
    return kWords;
}

std::optional<std::string> seedCode(std::uint64_t seed) {
    // Without this check the bits above the lowest 24 would be dropped and different seeds would
    // share a code.
    if (seed >= kSeedCodeSpace) {
        return std::nullopt;
    }
    std::string code;
    // Seed 262149 is 4 * 65536 + 0 * 256 + 5, so the shifts 16, 8 and 0 pick entries 4, 0 and 5:
    // "coral-anchor-gull".
    for (int shift = 16; shift >= 0; shift -= 8) {
        code += kWords[(seed >> shift) & 0xFF];
        code += shift > 0 ? "-" : "";
    }
    return code;
}

std::string seedText(std::uint64_t seed) {
    std::optional<std::string> code = seedCode(seed);
    // The decimal fallback starts with a digit, so parseSeed reads it back as the same number.
    return code ? *code : std::to_string(seed);
}

std::optional<std::uint64_t> parseSeed(std::string_view text) {
    // Only spaces are trimmed; a tab or line break at either end stays and makes the text invalid.
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    // No word in the table starts with a digit, so the first character settles which form is
    // meant.
    if (text.front() >= '0' && text.front() <= '9') {
        std::uint64_t n = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
        // The error code catches a number beyond 64 bits, the end pointer anything left after the
        // digits, as in "12ab".
        if (ec != std::errc{} || end != text.data() + text.size()) {
            return std::nullopt;
        }
        return n;
    }
    std::vector<std::string_view> words;
    std::size_t start = 0;
    // Runs one step past the last character so that the final word is closed too; the size test
    // comes first, so text[i] is not read there. A trailing separator leaves an empty last word
    // and is refused.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || separator(text[i])) {
            // One separator between two words: "coral--anchor" is a word missing, not a code.
            if (i == start) {
                return std::nullopt;
            }
            words.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    // Exactly three words keep the result below kSeedCodeSpace.
    if (words.size() != 3) {
        return std::nullopt;
    }
    std::uint64_t seed = 0;
    for (std::string_view word : words) {
        std::optional<std::uint64_t> value = wordValue(word);
        if (!value) {
            return std::nullopt;
        }
        // For "coral-anchor-gull" the value goes 4, then 1024, then 262149.
        seed = seed << 8 | *value;
    }
    return seed;
}

} // namespace sw
