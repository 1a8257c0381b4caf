// Class-wide fields: every one is recorded where it is declared, and one reset puts them all back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/ClassWide.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "ship/Player.h"
#include "support/Harness.h"
#include "trade/OutpostStore.h"

namespace sw {
namespace {

// Fields declared with SW_CLASS_WIDE in the game's sources, and declarations of static data that
// bypass it (a class-wide field the reset would miss).
struct SourceScan {
    std::set<std::string> declared;
    std::vector<std::string> bypassing;
};

// The field named by "SW_CLASS_WIDE(Type, name, ...)" on this line, or "".
std::string declaredField(const std::string& line) {
    std::size_t at = line.find("SW_CLASS_WIDE(");
    std::size_t comma = at == std::string::npos ? at : line.find(',', at);
    if (comma == std::string::npos) {
        return {};
    }
    std::size_t begin = line.find_first_not_of(' ', comma + 1);
    std::size_t end = line.find_first_of(" ,)", begin);
    return begin == std::string::npos ? std::string{} : line.substr(begin, end - begin);
}

// A line declaring static data that can change: "static [inline] T name...", not const or constexpr,
// not a function.
bool declaresStaticData(const std::string& line) {
    std::istringstream words(line);
    std::string word;
    if (!(words >> word) || word != "static" || !(words >> word)) {
        return false;
    }
    if (word == "inline" && !(words >> word)) {
        return false;
    }
    if (word == "constexpr" || word == "const") {
        return false;
    }
    std::size_t end = line.find_first_of(";{=");
    return end != std::string::npos && line.find('(') > end;
}

SourceScan scanSources() {
    SourceScan scan;
    const std::filesystem::path src = std::filesystem::path(SALTWIND_SOURCE_DIR) / "src";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
        const std::filesystem::path& p = entry.path();
        // The runtime's own process-wide tables are not game state.
        if (!entry.is_regular_file() || p.lexically_relative(src).begin()->string() == "platform") {
            continue;
        }
        std::ifstream in(p);
        std::string line;
        for (int n = 1; std::getline(in, line); ++n) {
            if (std::string field = declaredField(line); !field.empty()) {
                scan.declared.insert(field);
            } else if (declaresStaticData(line)) {
                scan.bypassing.push_back(p.lexically_relative(src).string() + ":" + std::to_string(n) + ": " +
                                         line);
            }
        }
    }
    return scan;
}

TEST(ClassWideTest, EveryStaticFieldOfTheGameIsDeclaredThroughTheRecordingMacro) {
    SourceScan scan = scanSources();
    EXPECT_TRUE(scan.bypassing.empty())
        << "static data outside SW_CLASS_WIDE: " << ::testing::PrintToString(scan.bypassing);
    std::set<std::string> registered;
    for (const ClassWideField* f : classWideFields()) {
        EXPECT_TRUE(registered.insert(f->name()).second) << f->name() << " recorded twice";
    }
    // Every declaration in the sources is recorded in the linked program (and nothing else is).
    EXPECT_EQ(registered, scan.declared);
    EXPECT_GE(registered.size(), 30u);
}

TEST(ClassWideTest, OneResetPutsEveryDirtiedFieldBackToItsProcessStartValue) {
    test::Harness h{test::Harness::bare()};
    h.loadFixture([](Scene& s) { s.createObject("Marked"); });
    Ref<GameObject> live(h.scene().find("Marked"));
    ASSERT_TRUE(live);

    // A way to change a field of each type the game keeps class-wide.
    std::map<std::type_index, std::function<void(void*)>> dirty{
        {typeid(int), [](void* p) { *static_cast<int*>(p) += 7; }},
        {typeid(float), [](void* p) { *static_cast<float*>(p) += 7; }},
        {typeid(bool), [](void* p) { *static_cast<bool*>(p) = !*static_cast<bool*>(p); }},
        {typeid(std::string), [](void* p) { *static_cast<std::string*>(p) += "Enemy9"; }},
        {typeid(std::vector<std::string>),
         [](void* p) { static_cast<std::vector<std::string>*>(p)->push_back("x"); }},
        {typeid(Ref<GameObject>), [&](void* p) { *static_cast<Ref<GameObject>*>(p) = live; }},
        {typeid(std::vector<Ref<GameObject>>),
         [&](void* p) { static_cast<std::vector<Ref<GameObject>>*>(p)->push_back(live); }},
        {typeid(OutpostStore::ChestMarks),
         [&](void* p) { (*static_cast<OutpostStore::ChestMarks*>(p))[2] = live; }},
    };

    ASSERT_FALSE(classWideFields().empty());
    for (ClassWideField* f : classWideFields()) {
        auto d = dirty.find(f->type());
        ASSERT_NE(d, dirty.end()) << f->name() << " has a type this test cannot change: add it to the table";
        d->second(f->address());
        EXPECT_FALSE(f->atStart()) << f->name();
    }
    EXPECT_EQ(Player::coins, 7);
    EXPECT_EQ(OutpostStore::markedItems[2], live);

    resetClassWideState();
    for (const ClassWideField* f : classWideFields()) {
        EXPECT_TRUE(f->atStart()) << f->name();
    }
    EXPECT_EQ(Player::coins, 0);
    EXPECT_EQ(Player::MapMinimum, -40);
    EXPECT_FALSE(OutpostStore::markedItems[2].wasSet());
}

} // namespace
} // namespace sw
