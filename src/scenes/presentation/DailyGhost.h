#pragma once
// The daily voyage's ghost: on a daily run the day's best run so far sails beside the player as a ghost
// ship, and the player's own run is recorded, to become the day's ghost when it turns out the day's new
// best. The track lives in a file beside the profile named after its day ("daily-367.ghost"); writing
// one removes the tracks of other days. Presentation only: it reads the ship and the run's result.

#include <filesystem>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace sw {

class DailyVoyage;
class GhostRecorder;
class Scene;

class DailyGhost : public Component {
public:
    Ref<DailyVoyage> daily;
    Ref<GhostRecorder> recorder;
    // Where this day's ghost is kept; empty for a profile that is not on disk.
    std::filesystem::path file;

    // Once the run is over: the track is kept when it is the day's new best.
    void onFrame() override;

private:
    bool done_ = false;
};

// The file of `day`'s ghost beside the profile file `profile`; empty when `profile` is.
std::filesystem::path dailyGhostFile(const std::filesystem::path& profile, int day);

// On a daily run: the day's ghost (if one was kept) sailing in `scene`, and the recording of this run,
// kept by a DailyGhost beside `daily`. Nothing otherwise.
void addDailyGhost(Scene& scene, DailyVoyage& daily);

} // namespace sw
