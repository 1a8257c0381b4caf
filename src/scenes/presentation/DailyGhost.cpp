/*
 * Carries a day's best track from one run to the next through a single file path. addDailyGhost
 * reads that path at the start, launches the loaded track as a ghost ship and begins recording the
 * new run. DailyGhost then polls until the run has a result, stops the recorder and writes the
 * track to the same path if it is a new best.
 */
#include "scenes/presentation/DailyGhost.h"

#include <string>
#include <system_error>

#include "core/DailyVoyage.h"
#include "core/GhostRecorder.h"
#include "core/GhostTrack.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "scenes/presentation/GhostShip.h"

namespace sw {

namespace {

// dailyGhostFile builds names from these and removeOtherDays matches on them, so files named under
// an older pair would no longer be cleared away.
constexpr const char* kPrefix = "daily-";
constexpr const char* kSuffix = ".ghost";

// Removes the daily ghosts in `folder` other than `keep`: a day's ghost is no use on another day.
void removeOtherDays(const std::filesystem::path& folder, const std::filesystem::path& keep) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::string name = entry.path().filename().string();
        // rfind from position 0 can match only at the start, which makes it a prefix test. With
        // daily-368.ghost kept, daily-367.ghost goes and daily-367.txt stays.
        if (entry.path() != keep && name.rfind(kPrefix, 0) == 0 &&
            name.size() > std::string(kSuffix).size() &&
            name.compare(name.size() - std::string(kSuffix).size(), std::string::npos, kSuffix) == 0) {
            std::filesystem::remove(entry.path(), ec);
        }
    }
}

} // namespace

std::filesystem::path dailyGhostFile(const std::filesystem::path& profile, int day) {
    if (profile.empty()) {
        return {};
    }
    return profile.parent_path() / (kPrefix + std::to_string(day) + kSuffix);
}

void DailyGhost::onFrame() {
    const DailyVoyage* run = daily.get();
    if (done_ || !run || !run->result()) {
        return;
    }
    // Set before the early returns below, so a run is handled once and a failed save is not tried
    // again every frame.
    done_ = true;
    GhostRecorder* own = recorder.get();
    if (!own) {
        return;
    }
    own->stop();
    if (!run->newBest() || file.empty()) {
        return;
    }
    // An empty string means the save worked; the other days' files are removed only after that.
    if (std::string error = own->track()->save(file); !error.empty()) {
        log().error(error);
        return;
    }
    removeOtherDays(file.parent_path(), file);
    log().info("daily voyage: the day's ghost is kept in " + file.string());
}

void addDailyGhost(Scene& scene, DailyVoyage& daily) {
    if (DailyVoyage::dailyRun == DailyVoyage::NoRun) {
        return;
    }
    Runtime& runtime = scene.runtime();
    std::filesystem::path file = dailyGhostFile(runtime.prefs().file(), DailyVoyage::dailyDay);
    std::error_code ec;
    if (!file.empty() && std::filesystem::is_regular_file(file, ec)) {
        GhostRead read = GhostTrack::load(file);
        if (read.track) {
            addGhostShip(scene, std::move(*read.track));
        } else {
            // A damaged ghost costs the ghost alone; the next best run writes a new one.
            runtime.log().info(read.error);
        }
    }
    auto& ghost = daily.gameObject().addComponent<DailyGhost>();
    ghost.daily = &daily;
    ghost.recorder = recordGhost(scene);
    ghost.file = file;
}

} // namespace sw
