#!/usr/bin/env bash
# Sets up, builds and runs every test. In CI (and by default) the tests run under AddressSanitizer and
# UndefinedBehaviorSanitizer; SALTWIND_PRESET=debug or release picks another build. Then the profile
# loader is fuzzed for SALTWIND_FUZZ_SECONDS (default 60), the UI font's check and bake for
# SALTWIND_FONT_FUZZ_SECONDS (default 30), the replay tape reader for SALTWIND_REPLAY_FUZZ_SECONDS (default
# 20), the autopilot is killed SALTWIND_KILLS times (default 20) at
# random moments, each time checking the profile it left, and a shipwright purchase is killed a second
# later SALTWIND_PURCHASE_KILLS times (default 10), each time checking the purchase is on disk. Then the
# web build:
# its logic tests under node as WebAssembly, and the page itself in headless chromium
# (SALTWIND_WEB=0 leaves the web part out).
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
# A test that fails is run once more before it counts: under a heavily loaded machine LeakSanitizer's
# own exit scan has crashed ("Tracer caught signal 11") after a window test had passed. A real fault
# fails both runs.
ctest --preset "$preset" -j "$jobs" --timeout 600 --repeat until-pass:2
scripts/fuzz "${SALTWIND_FUZZ_SECONDS:-60}"
scripts/fuzz "${SALTWIND_FONT_FUZZ_SECONDS:-30}" 1 font
scripts/fuzz "${SALTWIND_REPLAY_FUZZ_SECONDS:-20}" 1 replay
scripts/kill-test "${SALTWIND_KILLS:-20}" "build/$preset/saltwind"
scripts/purchase-kill-test "${SALTWIND_PURCHASE_KILLS:-10}" "build/$preset/shipwright-purchase"

if [ "${SALTWIND_WEB:-1}" = 0 ]; then
  exit 0
fi
echo "test.sh: the web build"
SALTWIND_JOBS=$jobs scripts/setup-web
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"
# The logic tests as WebAssembly; they write their temporary files under the system's temp folder.
if ! (cd "${TMPDIR:-/tmp}" && timeout 600 node --no-experimental-fetch "$OLDPWD/build/web/tests.js"); then
  echo "test.sh: the web build's logic tests failed (or ran past 10 minutes) under node" >&2
  exit 1
fi
# The page in headless chromium; each wait inside gives up after SALTWIND_WEB_WAIT_MS (90 s) and says
# what it waited for.
if ! timeout 900 node --test --test-concurrency=1 tests/web/; then
  echo "test.sh: the browser tests of the web build failed (or ran past 15 minutes)" >&2
  exit 1
fi
