// Paths the user names on the command line: what stands there is never lost.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include "platform/storage/Prefs.hpp"
#include "support/ChildProcess.hpp"
#include "support/Expect.hpp"
#include "support/TempDir.hpp"

namespace rb {
namespace {

namespace fs = std::filesystem;
using test::CliRun;
using test::Quoted;
using test::ReadFileBytes;
using test::RunCli;

std::set<std::string> Names(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename());
    return names;
}

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A regular file is replaced only by a complete output: a run that cannot start leaves it as it
// was, a run that ends puts the new one in place (keeping its permissions), and nothing is left
// beside it. A link is followed and stays a link.
TEST(OutputPaths, ARegularFileIsReplacedOnlyByACompleteOutput) {
    for (const char* option : {"--events", "--record"}) {
        SCOPED_TRACE(option);
        test::TempDir dir;
        const fs::path file = dir.Write("out", "old");
        fs::permissions(file, fs::perms(0640));
        const fs::path link = dir / "link";
        fs::create_symlink("out", link);

        CliRun failed = RunCli(std::string("sim --fresh --seconds 1 --set ads.sdkKey=short ") +
                               option + " " + Quoted(file));
        EXPECT_EQ(failed.status, 2) << failed.out;
        EXPECT_EQ(ReadFileBytes(file), "old");
        EXPECT_EQ(Names(dir.Path()), (std::set<std::string>{"link", "out"}));

        CliRun done = RunCli(std::string("sim --fresh --seconds 1 ") + option + " " + Quoted(link));
        ASSERT_EQ(done.status, 0) << done.out;
        const std::string now = ReadFileBytes(file);
        EXPECT_TRUE(
            now.starts_with(std::string(option) == "--events" ? "{\"time\"" : "{\"ragbotsReplay\""))
            << now.substr(0, 80);
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(fs::status(file).permissions(), fs::perms(0640));
        EXPECT_EQ(Names(dir.Path()), (std::set<std::string>{"link", "out"}));
    }
}

// A directory is refused and left as it was; a FIFO and the null device are written through
// and stay what they are; another device is refused.
TEST(OutputPaths, WhatIsNotARegularFileIsWrittenThroughOrRefused) {
    test::TempDir dir;
    const fs::path folder = dir / "folder";
    fs::create_directory(folder);
    const fs::path recording = dir / "run.json";
    ASSERT_EQ(RunCli("sim --fresh --seconds 1 --record " + Quoted(recording)).status, 0);
    const std::string replay = "replay " + Quoted(recording) + " --events ";
    for (const std::string& command : {std::string("sim --fresh --seconds 1 --events "),
                                       std::string("sim --fresh --seconds 1 --record "), replay}) {
        CliRun run = RunCli(command + Quoted(folder));
        EXPECT_EQ(run.status, 2) << command << run.out;
        EXPECT_TRUE(Has(run.out, "cannot write " + folder.string() + ": it is a directory"))
            << command << run.out;
        EXPECT_TRUE(fs::is_directory(folder) && fs::is_empty(folder)) << command;
    }

    const fs::path fifo = dir / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string piped;
    std::thread reader([&] { piped = ReadFileBytes(fifo); });
    CliRun toFifo = RunCli("sim --fresh --seconds 1 --events " + Quoted(fifo));
    reader.join();
    EXPECT_EQ(toFifo.status, 0) << toFifo.out;
    EXPECT_TRUE(piped.starts_with("{\"time\"")) << piped.substr(0, 80);
    EXPECT_TRUE(fs::is_fifo(fifo));

    // Device nodes of our own (the machine's /dev is never put at risk): the null device and
    // another one. Making them needs root; without it the system's null device is used.
    const fs::path null = dir / "null", zero = dir / "zero";
    const bool nodes = mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0 &&
                       mknod(zero.c_str(), S_IFCHR | 0666, makedev(1, 5)) == 0;
    for (const char* option : {"--events", "--record"}) {
        CliRun run = RunCli(std::string("sim --fresh --seconds 1 ") + option + " " +
                            (nodes ? Quoted(null) : std::string("/dev/null")));
        EXPECT_EQ(run.status, 0) << option << run.out;
        EXPECT_TRUE(fs::is_character_file(nodes ? null : fs::path("/dev/null"))) << option;
    }
    if (nodes) {
        CliRun run = RunCli("sim --fresh --seconds 1 --events " + Quoted(zero));
        EXPECT_EQ(run.status, 2) << run.out;
        EXPECT_TRUE(Has(run.out, "it is not a regular file, a FIFO or a terminal")) << run.out;
        EXPECT_TRUE(fs::is_character_file(zero));
    }
}

// A fresh start keeps an old store aside, and only a store: a directory or a device named as
// the store is refused and left where it is, and so is a store another game has open.
TEST(OutputPaths, AFreshStartSetsAsideOnlyAStoreNoGameHolds) {
    test::TempDir dir;
    const fs::path folder = dir / "folder";
    fs::create_directory(folder);
    test::WriteFileBytes(folder / "inside", "data");
    CliRun run = RunCli("sim --fresh --seconds 1 --store " + Quoted(folder));
    EXPECT_EQ(run.status, 2) << run.out;
    EXPECT_TRUE(Has(run.out, "it is a directory, not a store file")) << run.out;
    EXPECT_EQ(Names(dir.Path()), (std::set<std::string>{"folder"}));
    EXPECT_EQ(ReadFileBytes(folder / "inside"), "data");

    const fs::path store = dir / "prefs.db";
    Prefs held = Prefs::Open(store);
    held.WriteInt("LevelNumber", 4);
    const std::set<std::string> before = Names(dir.Path());
    for (const char* fresh : {"", "--fresh "}) {
        CliRun second = RunCli(std::string("sim ") + fresh + "--levels 1 --store " + Quoted(store));
        EXPECT_EQ(second.status, 2) << second.out;
        EXPECT_TRUE(Has(second.out, "the game is already running on it")) << second.out;
        EXPECT_EQ(Names(dir.Path()), before) << fresh;
    }
    EXPECT_EQ(held.ReadInt("LevelNumber"), 4);
    held.Close();
    EXPECT_EQ(Prefs::Open(store).ReadInt("LevelNumber"), 4);
}

}  // namespace
}  // namespace rb
