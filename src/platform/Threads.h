#pragma once
// Whether this platform runs work on threads beside the main one. The web build's WebAssembly is
// built without them: what would run beside the main thread runs on it instead, in turn.

namespace sw {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kHasThreads = false;
#else
inline constexpr bool kHasThreads = true;
#endif

} // namespace sw
