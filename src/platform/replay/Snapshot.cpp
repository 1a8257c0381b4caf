// A replay's start snapshot, taken and put back at a scene load, and the game-state checksum that
// tells whether a playback still matches its recording.
#include <algorithm>
#include <cstring>
#include <set>

#include "platform/Bytes.h"
#include "platform/ClassWide.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/Prefs.h"
#include "platform/Replay.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/Ui.h"

namespace sw {

namespace {

// Sorts a copy, leaving the registry itself alone. The registry holds fields in the order their
// constructors ran, which across translation units the language does not fix; by name, the
// snapshot and the checksum take them in the same order in every build.
std::vector<ClassWideField*> fieldsByName() {
    std::vector<ClassWideField*> fields = classWideFields();
    std::sort(fields.begin(), fields.end(), [](const ClassWideField* a, const ClassWideField* b) {
        return std::strcmp(a->name(), b->name()) < 0;
    });
    return fields;
}

void putVec(ByteWriter& w, Vec3 v) {
    w.f32(v.x);
    w.f32(v.y);
    w.f32(v.z);
}

} // namespace

// Gathers values only and changes nothing in the runtime. Each class-wide field is saved into a
// buffer of its own, so that applyStart can find it by name and see whether its bytes are used up
// exactly.
ReplayStart captureStart(Runtime& runtime, std::string_view scene, std::string program) {
    ReplayStart s;
    s.scene = std::string(scene);
    s.time = runtime.time().state();
    for (Random* r : runtime.randomSources()) {
        s.randoms.push_back(r->state());
    }
    s.worldSeed = runtime.worldSeed();
    s.pendingWorldSeed = runtime.pendingWorldSeed();
    for (ClassWideField* f : fieldsByName()) {
        ByteWriter w;
        f->save(w);
        s.classWide.emplace_back(f->name(), std::move(w.bytes()));
    }
    s.profile = runtime.prefs().document();
    ByteWriter input;
    runtime.input().save(input);
    s.input = std::move(input.bytes());
    s.program = std::move(program);
    return s;
}

// Returns an empty string on success, else the reason for refusing. The counts and names are
// compared before the first load, so a recording refused for those leaves the runtime as it was.
// The scene, profile and program in the snapshot are not applied here.
std::string applyStart(Runtime& runtime, const ReplayStart& start) {
    const std::string otherBuild = "it was recorded by another build of the game";
    std::vector<Random*> randoms = runtime.randomSources();
    if (start.randoms.size() != randoms.size()) {
        return otherBuild + " (" + std::to_string(start.randoms.size()) + " random sources, this one has " +
               std::to_string(randoms.size()) + ")";
    }
    std::vector<ClassWideField*> fields = fieldsByName();
    std::set<std::string> recorded;
    for (const auto& field : start.classWide) {
        recorded.insert(field.first);
    }
    for (ClassWideField* f : fields) {
        if (!recorded.contains(f->name())) {
            return otherBuild + " (it has no class-wide field " + f->name() + ")";
        }
    }
    // Every field of this build is known to be recorded by now, so equal sizes mean equal sets of
    // names. The list's own size catches repeats: for fields A and B, a recorded A, B, B makes a
    // set of 2 but a list of 3.
    if (recorded.size() != fields.size() || start.classWide.size() != fields.size()) {
        return otherBuild + " (its class-wide fields are not this build's)";
    }
    for (const auto& field : start.classWide) {
        const std::string& name = field.first;
        // The search cannot come up empty, as the names were matched above.
        auto f =
            std::find_if(fields.begin(), fields.end(), [&](ClassWideField* c) { return name == c->name(); });
        ByteReader in(field.second);
        (*f)->load(in);
        // Bytes left over count as a failure too: the field was then saved in another layout.
        if (in.failed() || in.left() != 0) {
            return otherBuild + " (its class-wide field " + name + " does not read)";
        }
    }
    ByteReader input(start.input);
    if (!runtime.input().load(input) || input.left() != 0) {
        return "it is damaged (its input devices do not read)";
    }
    for (std::size_t i = 0; i < randoms.size(); ++i) {
        randoms[i]->setState(start.randoms[i]);
    }
    runtime.restoreWorldSeeds(start.worldSeed, start.pendingWorldSeed);
    runtime.time().setState(start.time);
    return "";
}

// Hashes one long run of bytes, so the order of writing is part of the result: a recording and its
// playback must visit fields, random sources and objects alike. Without a scene only the first two
// and the world seed count.
std::uint32_t stateChecksum(Runtime& runtime) {
    ByteWriter w;
    for (ClassWideField* f : fieldsByName()) {
        w.text(f->name());
        f->save(w);
    }
    for (Random* r : runtime.randomSources()) {
        w.u64(r->state().a);
        w.u64(r->state().b);
    }
    w.varint(runtime.worldSeed());
    if (Scene* scene = runtime.scene()) {
        for (const auto& o : scene->objects()) {
            // Objects with a RectTransform are passed over, so where the UI's elements stand
            // cannot make two checksums differ.
            if (o->getComponent<RectTransform>()) {
                continue;
            }
            w.u8(o->activeSelf() ? 1 : 0);
            putVec(w, o->transform().localPosition());
            Quat q = o->transform().localRotation();
            w.f32(q.x);
            w.f32(q.y);
            w.f32(q.z);
            w.f32(q.w);
            if (const auto* body = o->getComponent<Rigidbody>()) {
                putVec(w, body->velocity());
                putVec(w, body->angularVelocity());
            }
        }
    }
    Fnv32 h;
    h.add(w.bytes());
    return h.value();
}

} // namespace sw
