#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/GameRuntime.hpp"
#include "platform/storage/PrefsBackend.hpp"
#include "support/ChildProcess.hpp"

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

/// A real store with every write handed to a hook first, which decides whether (and when) the
/// write reaches the store by calling `save`; reads and listing go straight through.
class InterceptedBackend final : public PrefsBackend {
  public:
    using Save = std::function<PrefsStatus()>;
    using OnWrite =
        std::function<PrefsStatus(std::string_view key, const PrefValue& value, const Save& save)>;

    InterceptedBackend(std::unique_ptr<PrefsBackend> inner, OnWrite onWrite)
        : inner_(std::move(inner)), onWrite_(std::move(onWrite)) {}
    bool Has(std::string_view key) override { return inner_->Has(key); }
    std::optional<PrefValue> Get(std::string_view key) override { return inner_->Get(key); }
    PrefsStatus SetInt(std::string_view key, std::int32_t value) override {
        return onWrite_(key, PrefValue::Int(value), [&] { return inner_->SetInt(key, value); });
    }
    PrefsStatus SetString(std::string_view key, std::string_view value) override {
        return onWrite_(key, PrefValue::String(value),
                        [&] { return inner_->SetString(key, value); });
    }
    PrefsStatus List(std::vector<PrefEntry>& entries) override { return inner_->List(entries); }
    void Close() override { inner_->Close(); }

  private:
    std::unique_ptr<PrefsBackend> inner_;
    OnWrite onWrite_;
};

/// A count from the environment variable name (long forms of the soak and kill tests), else
/// fallback; values that are not positive numbers give fallback too.
inline int EnvCount(const char* name, int fallback) {
    const char* text = std::getenv(name);
    if (!text) return fallback;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && value > 0 && value < 1'000'000 ? static_cast<int>(value)
                                                                         : fallback;
}

}  // namespace rb::test
