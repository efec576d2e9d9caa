#pragma once

#include <cmath>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Log.hpp"
#include "platform/core/Scene.hpp"
#include "platform/services/FakeAdService.hpp"
#include "platform/services/FakeAppServicesInitializer.hpp"
#include "platform/services/FakeAttribution.hpp"
#include "platform/services/FakeDesignAnalytics.hpp"
#include "platform/services/FakeDevice.hpp"
#include "platform/services/FakeEventAnalytics.hpp"
#include "platform/services/FakeRandom.hpp"
#include "platform/services/FakeStoreReview.hpp"
#include "platform/services/ServicePump.hpp"
#include "platform/services/Services.hpp"
#include "platform/storage/Prefs.hpp"

namespace rb::test {

/// One analytics call as the services received it, in the order of all calls to the event,
/// design-event and attribution services together.
struct AnalyticsCall {
    /// "event", "design" or "attribution".
    std::string service;
    std::string name;
    /// nullopt for the name-only forms; attribution values appear as string entries.
    std::optional<ParamMap> params;
    bool operator==(const AnalyticsCall&) const = default;
};

inline void PrintTo(const AnalyticsCall& call, std::ostream* os) {
    *os << call.service << ":" << call.name;
    if (!call.params) return;
    *os << " {";
    const char* sep = "";
    for (const auto& [key, value] : *call.params) {
        *os << sep << key << ": ";
        if (const auto* i = std::get_if<std::int32_t>(&value))
            *os << *i;
        else
            *os << '"' << std::get<std::string>(value) << '"';
        sep = ", ";
    }
    *os << "}";
}

/// A game scene for component tests: a Scene with the ServicePump system, a Services hub whose
/// every slot holds a recording fake, in-memory preferences, and a log capture.
///
///     GameFixture fx;
///     auto& manager = fx.Add<AmplitudeManager>("Analytics");
///     fx.Frame();              // awakens the scene and runs the first frame (OnStart)
///     fx.Run(60);              // 3000 frames of 0.02 s
///     fx.Service<FakeDevice>().reachability = Reachability::NotReachable;
///     EXPECT_EQ(fx.prefs.ReadInt("total_playtime"), 2);
///
/// Slots may be replaced before the scene starts (`fx.GetServices().appServices = ...`);
/// `Service<T>()` always reads the current slot. `Relaunch()` rebuilds the scene and the services
/// as a new start of the game would, keeping only the preferences.
class GameFixture {
  public:
    /// Game seconds of one frame of `Frame()` and `Run()`.
    static constexpr double kFrame = 0.02;

    GameFixture() { Launch(); }
    ~GameFixture() { Shutdown(); }
    GameFixture(const GameFixture&) = delete;
    GameFixture& operator=(const GameFixture&) = delete;

    /// The preferences store; kept across `Relaunch()`.
    Prefs prefs = Prefs::InMemory();
    /// Every log line written while the fixture lives.
    LogCapture log;

    Scene& GetScene() { return *scene_; }
    Services& GetServices() { return *services_; }

    /// The service in the slot of T's interface, as a T (a fake, or whatever a test put there).
    /// Throws std::logic_error when the slot holds something else.
    template <class T>
    T& Service() {
        T* found = dynamic_cast<T*>(SlotFor<T>().get());
        if (!found) throw std::logic_error("GameFixture: the service slot holds another type");
        return *found;
    }

    /// A new active object (under parent, or at the root).
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr) {
        return scene_->CreateObject(std::move(name), parent);
    }
    /// A new active object carrying a T; returns the component.
    template <class T, class... Args>
    T& Add(std::string name, SceneObject* parent = nullptr, Args&&... args) {
        return CreateObject(std::move(name), parent).AddComponent<T>(std::forward<Args>(args)...);
    }

    /// One frame of kFrame seconds (the first one awakens the scene and starts components).
    void Frame() { scene_->Frame(kFrame); }
    /// Frames of kFrame seconds until `seconds` have passed (rounded to whole frames).
    void Run(double seconds) {
        const long frames = seconds > 0 ? std::lround(seconds / kFrame) : 0;
        for (long i = 0; i < frames; ++i) Frame();
    }
    /// The application goes to the background (true) or comes back (false).
    void Pause(bool paused) { scene_->SendApplicationPause(paused); }

    /// A new start of the game: the scene and the services are destroyed and built afresh (with
    /// new fakes and an empty analytics record); the preferences and the log capture stay.
    void Relaunch() {
        Shutdown();
        Launch();
    }

    /// Calls to the analytics and attribution services since the launch, oldest first.
    const std::vector<AnalyticsCall>& Analytics() const { return *analytics_; }
    /// The same calls as "service:name" (for example "event:game_start").
    std::vector<std::string> AnalyticsNames() const {
        std::vector<std::string> out;
        for (const auto& call : *analytics_) out.push_back(call.service + ":" + call.name);
        return out;
    }
    /// The calls of one event name, oldest first.
    std::vector<AnalyticsCall> AnalyticsNamed(const std::string& name) const {
        std::vector<AnalyticsCall> out;
        for (const auto& call : *analytics_)
            if (call.name == name) out.push_back(call);
        return out;
    }
    void ClearAnalytics() { analytics_->clear(); }

  private:
    using Journal = std::shared_ptr<std::vector<AnalyticsCall>>;

    class EventRecorder : public FakeEventAnalytics {
      public:
        explicit EventRecorder(Journal journal) : journal_(std::move(journal)) {}
        void LogEvent(const std::string& name) override {
            FakeEventAnalytics::LogEvent(name);
            journal_->push_back({"event", name, std::nullopt});
        }
        void LogEvent(const std::string& name, const ParamMap& params) override {
            FakeEventAnalytics::LogEvent(name, params);
            journal_->push_back({"event", name, params});
        }

      private:
        Journal journal_;
    };

    class DesignRecorder : public FakeDesignAnalytics {
      public:
        explicit DesignRecorder(Journal journal) : journal_(std::move(journal)) {}
        void NewDesignEvent(const std::string& name) override {
            FakeDesignAnalytics::NewDesignEvent(name);
            journal_->push_back({"design", name, std::nullopt});
        }
        void NewDesignEvent(const std::string& name, const ParamMap& fields,
                            bool mergeFields) override {
            FakeDesignAnalytics::NewDesignEvent(name, fields, mergeFields);
            journal_->push_back({"design", name, fields});
        }

      private:
        Journal journal_;
    };

    class AttributionRecorder : public FakeAttribution {
      public:
        explicit AttributionRecorder(Journal journal) : journal_(std::move(journal)) {}
        void SendEvent(const std::string& name, const AttributionValues& values) override {
            FakeAttribution::SendEvent(name, values);
            ParamMap params;
            for (const auto& [key, value] : values) params.Set(key, value);
            journal_->push_back({"attribution", name, params});
        }

      private:
        Journal journal_;
    };

    template <class T>
    auto& SlotFor() {
        Services& s = *services_;
        if constexpr (std::is_base_of_v<AdService, T>)
            return s.ads;
        else if constexpr (std::is_base_of_v<EventAnalytics, T>)
            return s.eventAnalytics;
        else if constexpr (std::is_base_of_v<DesignAnalytics, T>)
            return s.designAnalytics;
        else if constexpr (std::is_base_of_v<Attribution, T>)
            return s.attribution;
        else if constexpr (std::is_base_of_v<AppServicesInitializer, T>)
            return s.appServices;
        else if constexpr (std::is_base_of_v<StoreReview, T>)
            return s.storeReview;
        else if constexpr (std::is_base_of_v<Device, T>)
            return s.device;
        else {
            static_assert(std::is_base_of_v<RandomSource, T>, "not a service of the hub");
            return s.random;
        }
    }

    void Launch() {
        analytics_ = std::make_shared<std::vector<AnalyticsCall>>();
        services_ = std::make_unique<Services>();
        services_->ads = std::make_unique<FakeAdService>();
        services_->eventAnalytics = std::make_unique<EventRecorder>(analytics_);
        services_->designAnalytics = std::make_unique<DesignRecorder>(analytics_);
        services_->attribution = std::make_unique<AttributionRecorder>(analytics_);
        services_->appServices = std::make_unique<FakeAppServicesInitializer>();
        services_->storeReview = std::make_unique<FakeStoreReview>();
        services_->device = std::make_unique<FakeDevice>();
        services_->random = std::make_unique<FakeRandom>();
        services_->prefs = &prefs;
        scene_ = std::make_unique<Scene>();
        scene_->SetServices(services_.get());
        scene_->System<ServicePump>();
    }

    // The scene goes first: its components' last hooks may still reach the services.
    void Shutdown() {
        scene_.reset();
        services_.reset();
    }

    Journal analytics_;
    std::unique_ptr<Services> services_;
    std::unique_ptr<Scene> scene_;
};

}  // namespace rb::test
