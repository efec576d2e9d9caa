#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/GameRuntime.hpp"

namespace rb::test {

/// Options for a game on the shipped main scene, without the process environment, with the
/// given store (empty: in memory) and settings overrides.
inline RuntimeOptions GameOptions(const std::filesystem::path& store,
                                  std::vector<std::string> overrides = {}) {
    RuntimeOptions options;
    options.store = store;
    options.memoryStore = store.empty();
    options.useEnvironment = false;
    options.settingOverrides = std::move(overrides);
    return options;
}

/// The game built from options; fails the calling test (fatally) when it cannot be built.
inline std::unique_ptr<GameRuntime> StartGame(const RuntimeOptions& options) {
    std::string error;
    std::unique_ptr<GameRuntime> game = GameRuntime::Create(options, &error);
    if (!game) ADD_FAILURE() << "the game did not start: " << error;
    return game;
}

/// SQLite's own verdict on a store file ("ok" when sound), checked without our code.
inline std::string IntegrityCheck(const std::filesystem::path& path) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        result = "cannot run";
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return result;
}

/// Runs body in a forked child and returns the text it returned ("[child failed]" appended
/// when the child did not exit normally). Keeps faults that change the process (resource
/// limits, a lost privilege) away from the test binary.
inline std::string RunInChild(const std::function<std::string()>& body) {
    int fds[2];
    if (pipe(fds) != 0) return "pipe failed";
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        std::string out = body();
        ssize_t ignored = write(fds[1], out.data(), out.size());
        (void)ignored;
        _exit(0);
    }
    close(fds[1]);
    std::string out;
    char buffer[4096];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, n);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) out += " [child failed]";
    return out;
}

}  // namespace rb::test
