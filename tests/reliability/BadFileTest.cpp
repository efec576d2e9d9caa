// Damaged files handed to the game: a prefs store that is not a sound database starts the game
// clean with the damaged file kept aside, and a scene file with errors is a clear error.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/Log.hpp"
#include "platform/storage/Prefs.hpp"
#include "reliability/ReliabilitySupport.hpp"
#include "support/TempDir.hpp"

namespace rb {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

/// A store the game wrote, with its first page kept and everything after it overwritten.
std::string StoreWithBrokenPages(const test::TempDir& dir) {
    const fs::path path = dir / "good.db";
    {
        Prefs prefs = Prefs::Open(path);
        for (int i = 0; i < 300; ++i) prefs.WriteString("k" + std::to_string(i), "value");
    }
    std::string bytes = test::ReadFileBytes(path);
    for (std::size_t i = 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 31);
    return bytes;
}

std::string OtherAppsDatabase(const test::TempDir& dir) {
    const fs::path path = dir / "other.db";
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE photos(id INTEGER, name TEXT); INSERT INTO photos VALUES(1,'x')",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return test::ReadFileBytes(path);
}

std::vector<fs::path> DamagedCopies(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        // The store's -wal and -shm files go aside with it under the same name.
        if (name.starts_with("prefs.db.damaged-") && !name.ends_with("-wal") &&
            !name.ends_with("-shm") && !name.ends_with("-journal"))
            found.push_back(entry.path());
    }
    return found;
}

TEST(BadFiles, ADamagedStoreIsKeptAsideAndTheGameStartsClean) {
    test::TempDir scratch;
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"garbage", "this is not a database\0\x01\xff garbage"s},
        {"garbage after a valid header", "SQLite format 3\0"s + std::string(5000, 'x')},
        {"broken pages", StoreWithBrokenPages(scratch)},
        {"another program's database", OtherAppsDatabase(scratch)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const fs::path path = dir / "prefs.db";
        test::WriteFileBytes(path, c.bytes);
        LogCapture log;

        std::unique_ptr<GameRuntime> game = test::StartGame(test::GameOptions(path));
        ASSERT_TRUE(game);
        EXPECT_NO_THROW(game->RunFor(2));
        EXPECT_EQ(game->GetPrefs().ReadInt("SessionCount"), 1);
        EXPECT_FALSE(game->GetPrefs().IsDegraded());
        game.reset();

        // One clear line naming the store and where the damaged file went; the file is kept
        // byte for byte.
        const std::vector<fs::path> aside = DamagedCopies(dir.Path());
        ASSERT_EQ(aside.size(), 1u);
        const std::vector<std::string> errors = log.Texts(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
        EXPECT_NE(errors[0].find(path.string()), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(aside[0].string()), std::string::npos) << errors[0];
        EXPECT_EQ(test::ReadFileBytes(aside[0]), c.bytes);

        // The new store is sound and the next start finds its session.
        EXPECT_EQ(test::IntegrityCheck(path), "ok");
        LogCapture again;
        std::unique_ptr<GameRuntime> next = test::StartGame(test::GameOptions(path));
        ASSERT_TRUE(next);
        next->RunFor(0.1);
        EXPECT_EQ(next->GetPrefs().ReadInt("SessionCount"), 2);
        EXPECT_TRUE(again.Texts(LogLevel::Error).empty());
    }
}

TEST(BadFiles, ASceneFileWithErrorsIsAClearErrorAndNoGame) {
    const struct {
        const char* name;
        const char* text;  // null: no file at all
        const char* expected;
    } cases[] = {
        {"missing", nullptr, "scene.json"},
        {"empty", "", "scene.json"},
        {"not json", "objects: [1, 2", "scene.json"},
        {"cut short", "{\"objects\": [{\"name\": \"A\", \"components\": [", "scene.json"},
        {"wrong shape", "{\"objects\": {\"name\": \"A\"}}", "objects"},
        {"unknown component",
         "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Nope\"}]}]}", "Nope"},
        {"field of the wrong kind",
         "{\"objects\": [{\"name\": \"A\", \"position\": \"far away\"}]}", "position"},
        {"binary", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR", "scene.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const fs::path scene = dir / "scene.json";
        if (c.text) test::WriteFileBytes(scene, c.text);
        RuntimeOptions options = test::GameOptions({});
        options.scene = scene;
        std::string error;
        std::unique_ptr<GameRuntime> game;
        EXPECT_NO_THROW(game = GameRuntime::Create(options, &error));
        EXPECT_EQ(game, nullptr);
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

// The shipped scene with one thing broken in it, loaded with the shipped prefabs: the references
// the game's components require are checked at load, so each is a clear error that names what
// is wrong, not a crash levels later. (Lists one element short: ShippedSceneLists.)
TEST(BadFiles, TheShippedSceneWithABrokenReferenceOrPrefabIsAClearError) {
    using nlohmann::json;
    std::ifstream in(MainScenePath());
    const json shipped = json::parse(in);
    auto winElements = [](json& scene) -> json& {
        for (json& object : scene["objects"])
            if (object.value("name", "") == "VictoryScreen")
                for (json& component : object["components"])
                    if (component["type"] == "WinElements") return component["fields"];
        throw std::runtime_error("the shipped scene has no WinElements on VictoryScreen");
    };
    const struct {
        const char* name;
        std::function<void(json&)> damage;
        const char* expected;
    } cases[] = {
        {"a null element in a list",
         [&](json& scene) { winElements(scene)["imageObjects"][1] = nullptr; }, "imageObjects"},
        {"a reference to an object that is not there",
         [&](json& scene) { winElements(scene)["_get"] = "VictoryScreen/Nowhere"; },
         "VictoryScreen/Nowhere"},
        {"a prefab that is not there",
         [](json& scene) {
             scene["objects"].push_back({{"prefab", "no_such_prefab"}});
         },
         "no_such_prefab"},
        {"a prefab path out of the assets",
         [](json& scene) {
             scene["objects"].push_back({{"prefab", "../../etc/passwd"}});
         },
         "'..' segment"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        json scene = shipped;
        c.damage(scene);
        RuntimeOptions options = test::GameOptions({});
        options.scene = dir.Write("main.json", scene.dump());
        std::string error;
        std::unique_ptr<GameRuntime> game;
        EXPECT_NO_THROW(game = GameRuntime::Create(options, &error));
        EXPECT_EQ(game, nullptr);
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
    // The undamaged copy loads, so each error above came from its one change.
    test::TempDir dir;
    RuntimeOptions options = test::GameOptions({});
    options.scene = dir.Write("main.json", shipped.dump());
    std::string error;
    EXPECT_NE(GameRuntime::Create(options, &error), nullptr) << error;
}

}  // namespace
}  // namespace rb
