#pragma once
// A count the player reads, with its noun in the right number: "1 chest", "3 chests".

#include <string>

namespace sw {

inline std::string counted(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

} // namespace sw
