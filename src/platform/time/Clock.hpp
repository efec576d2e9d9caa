#pragma once

#include <cstdint>

namespace rb {

/// Game time of one scene. Game time advances by each frame's real delta times the time scale;
/// fixed steps of exactly kFixedStep run while the accumulated game time holds one. At time
/// scale 0 game time stands still: no fixed step and no delayed call advances.
class Clock {
  public:
    /// Length of one physics step, in seconds of game time.
    static constexpr double kFixedStep = 0.02;

    /// Seconds of game time since the scene's first frame.
    double Time() const { return time_; }
    /// Game seconds of the current frame; inside a physics step, the fixed step.
    double DeltaTime() const { return inFixedStep_ ? kFixedStep : delta_; }
    /// Real seconds since the scene's first frame, not scaled.
    double UnscaledTime() const { return unscaledTime_; }
    /// Real seconds of the current frame.
    double UnscaledDeltaTime() const { return unscaledDelta_; }
    double FixedDeltaTime() const { return kFixedStep; }
    /// Game time at the start of the current (or last) physics step.
    double FixedTime() const { return fixedTime_; }
    double TimeScale() const { return timeScale_; }
    /// Sets the time scale; negative values are taken as 0.
    void SetTimeScale(double scale) { timeScale_ = scale < 0 ? 0 : scale; }
    /// Frames begun since the scene loaded (the first frame is 1).
    std::uint64_t FrameCount() const { return frame_; }
    /// Physics steps run since the scene loaded.
    std::uint64_t FixedStepCount() const { return fixedSteps_; }
    bool InFixedStep() const { return inFixedStep_; }

    // Advanced by the scene's frame loop.
    void BeginFrame(double realDelta);
    /// True while another fixed step is due; consumes it.
    bool TakeFixedStep();
    void SetInFixedStep(bool v) { inFixedStep_ = v; }

  private:
    double time_ = 0, delta_ = 0, unscaledTime_ = 0, unscaledDelta_ = 0;
    double fixedTime_ = 0, accumulator_ = 0, timeScale_ = 1;
    std::uint64_t frame_ = 0, fixedSteps_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace rb
