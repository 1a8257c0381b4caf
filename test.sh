#!/usr/bin/env bash
# Sets up, builds and runs every test. In CI (and by default) the tests run under AddressSanitizer and
# UndefinedBehaviorSanitizer; SALTWIND_PRESET=debug or release picks another build. Then the profile
# loader is fuzzed for SALTWIND_FUZZ_SECONDS (default 60) and the autopilot is killed SALTWIND_KILLS times
# (default 20) at random moments, each time checking the profile it left.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup
preset=${SALTWIND_PRESET:-asan}
jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$jobs"
# Render tests draw offscreen with no display and no sound device. Mesa's software rasteriser draws
# on the test's own thread: LeakSanitizer's end-of-run scan cannot stop its worker threads reliably.
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LP_NUM_THREADS=0
ctest --preset "$preset" -j "$jobs" --timeout 600
scripts/fuzz "${SALTWIND_FUZZ_SECONDS:-60}"
scripts/kill-test "${SALTWIND_KILLS:-20}" "build/$preset/saltwind"
