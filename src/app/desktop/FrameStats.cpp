/*
 * Adds each frame's sample to two sums, one for the current period and one for the whole run, and
 * divides by the frame count only when printing. Printing a period clears its sum; the run's sum
 * is never reset.
 */
#include "app/desktop/FrameStats.hpp"

#include <algorithm>

namespace rb {

void FrameStats::Accumulate(Sums& s, const Sample& x) {
    ++s.frames;
    s.sum.gameMs += x.gameMs;
    s.sum.buildMs += x.buildMs;
    s.sum.submitMs += x.submitMs;
    s.sum.swapMs += x.swapMs;
    s.sum.frameMs += x.frameMs;
    s.sum.processCpuMs += x.processCpuMs;
    s.sum.drawCalls += x.drawCalls;
    s.sum.triangles += x.triangles;
    s.sum.meshes += x.meshes;
    s.sum.uiVertices += x.uiVertices;
    // The largest value can't be worked out from the sums later, so it is kept as samples arrive.
    s.maxDrawCalls = std::max(s.maxDrawCalls, x.drawCalls);
}

void FrameStats::Add(const Sample& s) {
    Accumulate(period_, s);
    Accumulate(total_, s);
}

void FrameStats::Print(std::FILE* out, const char* label, const Sums& s) {
    // An empty period prints nothing, which also keeps n from being a zero divisor below.
    if (s.frames == 0) return;
    double n = static_cast<double>(s.frames);
    // 120 frames totalling 2000 ms give 60.0 fps; a zero total gives 0 instead of a division by
    // zero.
    double fps = s.sum.frameMs > 0 ? 1000.0 * n / s.sum.frameMs : 0;
    std::fprintf(
        out,
        "%s: %ld frames, %.1f fps; per frame: game %.3f ms, build %.3f ms, submit %.3f ms "
        "(render CPU %.3f ms), swap %.3f ms, process CPU %.3f ms; draw calls %.1f (max %d), "
        "triangles %.0f, meshes %.1f, UI vertices %.0f\n",
        label, s.frames, fps, s.sum.gameMs / n, s.sum.buildMs / n, s.sum.submitMs / n,
        (s.sum.buildMs + s.sum.submitMs) / n, s.sum.swapMs / n, s.sum.processCpuMs / n,
        s.sum.drawCalls / n, s.maxDrawCalls, static_cast<double>(s.sum.triangles) / n,
        s.sum.meshes / n, s.sum.uiVertices / n);
    std::fflush(out);
}

void FrameStats::PrintPeriod(std::FILE* out, const char* label) {
    Print(out, label, period_);
    period_ = {};
}

void FrameStats::PrintTotal(std::FILE* out) const {
    Print(out, "stats (whole run)", total_);
}

}  // namespace rb
