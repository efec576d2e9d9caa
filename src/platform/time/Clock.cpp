#include "platform/time/Clock.hpp"

namespace rb {

void Clock::BeginFrame(double realDelta) {
    if (realDelta < 0) realDelta = 0;
    ++frame_;
    unscaledDelta_ = realDelta;
    unscaledTime_ += realDelta;
    delta_ = realDelta * timeScale_;
    time_ += delta_;
    accumulator_ += delta_;
}

bool Clock::TakeFixedStep() {
    // A tiny tolerance keeps frames of exactly one step from drifting into skipped steps.
    if (accumulator_ + 1e-9 < kFixedStep) return false;
    accumulator_ -= kFixedStep;
    if (accumulator_ < 0) accumulator_ = 0;
    fixedTime_ = static_cast<double>(fixedSteps_) * kFixedStep;
    ++fixedSteps_;
    return true;
}

}  // namespace rb
