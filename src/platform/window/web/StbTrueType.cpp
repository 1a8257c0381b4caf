// The desktop links Debian's compiled stb (libstb); the web build compiles the font rasteriser it uses
// from the same package's header, and so do the sanitizer build and the font fuzzer, to see inside it.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
