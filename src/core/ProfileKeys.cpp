/*
 * Integer addition that stops at the limits, and the counter raise built on it.
 */
#include "core/ProfileKeys.h"

#include "platform/Prefs.h"

#include <limits>

namespace sw {

int saturatingAdd(int a, int b) {
    int sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) {
        return sum;
    }
    // Only operands of the same sign can overflow, so the sign of b picks the limit.
    return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

void raiseStat(Prefs& prefs, const char* key) {
    prefs.setInt(key, saturatingAdd(prefs.getInt(key, 0), 1));
}

} // namespace sw
