#include "core/ProfileKeys.h"

#include "platform/Prefs.h"

namespace sw {

void raiseStat(Prefs& prefs, const char* key) { prefs.setInt(key, prefs.getInt(key, 0) + 1); }

} // namespace sw
