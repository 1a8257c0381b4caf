#include "platform/ClassWide.h"

namespace sw {

namespace {

// A function's own static, so that records registering from any translation unit's static
// initialisation find it built.
std::vector<ClassWideField*>& registry() {
    static std::vector<ClassWideField*> fields;
    return fields;
}

} // namespace

ClassWideField::ClassWideField(const char* name) : name_(name) {
    registry().push_back(this);
}

const std::vector<ClassWideField*>& classWideFields() {
    return registry();
}

void resetClassWideState() {
    for (ClassWideField* f : registry()) {
        f->reset();
    }
}

} // namespace sw
