#pragma once
// Figures of a run for --stats: frame count, game and wall time, CPU time per frame and draw calls per
// frame, and the peak resident memory of the process, printed as one JSON line. The CPU times are kept in
// a fixed-size reservoir (every frame while there are few, a uniform sample of them after that), so that a
// run of any length stays within a few tens of kilobytes; the maximum and the draw calls are exact.

#include <cstddef>
#include <random>
#include <string>
#include <vector>

namespace host {

class FrameStats {
public:
    static constexpr size_t kReservoirSize = 4096;

    void addFrame(double cpuMilliseconds, size_t drawCalls);

    size_t frames() const { return frames_; }
    size_t samplesKept() const { return cpuMs_.size(); }
    // Nearest-rank percentile (p in 0..100) of the CPU times; 0 without frames.
    double cpuPercentile(double p) const;
    double cpuMax() const;
    double drawCallsMean() const;
    size_t drawCallsMax() const;

    std::string json(double gameSeconds, double wallSeconds, long peakRssKb) const;

    static double threadCpuMilliseconds();
    static long peakRssKb();

private:
    std::vector<double> cpuMs_;           // the reservoir
    std::minstd_rand random_{20240611u};  // fixed seed: the same run gives the same figures
    size_t frames_ = 0;
    double cpuMax_ = 0;
    size_t drawCallsTotal_ = 0;
    size_t drawCallsMax_ = 0;
};

}  // namespace host
