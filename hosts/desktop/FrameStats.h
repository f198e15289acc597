#pragma once
// Figures of a run for --stats: frame count, game and wall time, CPU time per frame and draw calls per
// frame, and the peak resident memory of the process, printed as one JSON line.

#include <cstddef>
#include <string>
#include <vector>

namespace host {

class FrameStats {
public:
    void addFrame(double cpuMilliseconds, size_t drawCalls);

    size_t frames() const { return cpuMs_.size(); }
    // Nearest-rank percentile (p in 0..100) of the CPU times; 0 without frames.
    double cpuPercentile(double p) const;
    double cpuMax() const;
    double drawCallsMean() const;
    size_t drawCallsMax() const;

    std::string json(double gameSeconds, double wallSeconds, long peakRssKb) const;

    static double threadCpuMilliseconds();
    static long peakRssKb();

private:
    std::vector<double> cpuMs_;
    size_t drawCallsTotal_ = 0;
    size_t drawCallsMax_ = 0;
};

}  // namespace host
