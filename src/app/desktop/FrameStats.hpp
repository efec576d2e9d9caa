#pragma once

#include <cstdio>

namespace rb {

/// Running sums of per-frame timings for `play --stats`: printed once a second and at the end.
class FrameStats {
  public:
    /// One rendered frame: milliseconds of the game's frame, of building the draw lists, of
    /// submitting them to OpenGL (CPU time of the main thread), of the buffer swap (wall time),
    /// process CPU time for the whole frame (includes a software rasteriser's threads), and
    /// what was drawn.
    struct Sample {
        double gameMs = 0, buildMs = 0, submitMs = 0, swapMs = 0, frameMs = 0, processCpuMs = 0;
        int drawCalls = 0;
        long triangles = 0;
        int meshes = 0, uiVertices = 0;
    };

    void Add(const Sample& s);
    /// Prints the averages since the last Print under a label and starts a new period.
    void PrintPeriod(std::FILE* out, const char* label);
    /// Prints the averages of the whole run.
    void PrintTotal(std::FILE* out) const;

  private:
    struct Sums {
        long frames = 0;
        Sample sum;
        int maxDrawCalls = 0;
    };
    static void Print(std::FILE* out, const char* label, const Sums& s);
    static void Accumulate(Sums& s, const Sample& x);
    Sums period_, total_;
};

}  // namespace rb
