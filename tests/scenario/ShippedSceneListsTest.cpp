// The lists of the shipped scene that the game indexes at fixed positions or with stored
// counters: one element short, the scene does not load, and the error names the list.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "game/GameRuntime.hpp"
#include "support/TempDir.hpp"

namespace rb {
namespace {

using Json = nlohmann::ordered_json;

// Drops the last element of the first list called name; false when there is none.
bool Shorten(Json& j, const std::string& name) {
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() == name && it->is_array() && !it->empty()) {
                it->erase(it->size() - 1);
                return true;
            }
            if (Shorten(*it, name)) return true;
        }
    } else if (j.is_array()) {
        for (Json& e : j)
            if (Shorten(e, name)) return true;
    }
    return false;
}

TEST(ShippedSceneLists, AListOneShortIsALoadErrorNamingIt) {
    const Json scene = Json::parse(test::ReadFileBytes(MainScenePath()));
    struct Case {
        const char* list;
        int needed;
    } const cases[] = {{"imageObjects", 8}, {"locations", 3}, {"healthPanels", 2}, {"lines", 1}};
    test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        Json cut = scene;
        ASSERT_TRUE(Shorten(cut, c.list));
        RuntimeOptions options;
        options.memoryStore = true;
        options.useEnvironment = false;
        options.scene = dir.Write("main.json", cut.dump(1));
        std::string error;
        EXPECT_EQ(GameRuntime::Create(options, &error), nullptr);
        EXPECT_NE(error.find(std::string("fields/") + c.list + ": expected at least " +
                             std::to_string(c.needed) + " elements"),
                  std::string::npos)
            << error;
    }
}

}  // namespace
}  // namespace rb
