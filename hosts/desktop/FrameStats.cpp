/*
 * Gathers one CPU time and one draw count per frame and turns them into summary figures on
 * request. Totals and maxima are updated as frames arrive, while percentiles are worked out from
 * the kept samples when asked for. The two static readers query the system and leave the gathered
 * figures alone.
 */
#include "hosts/desktop/FrameStats.h"

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace host {

void FrameStats::addFrame(double cpuMilliseconds, size_t drawCalls) {
    ++frames_;
    cpuMax_ = frames_ == 1 ? cpuMilliseconds : std::max(cpuMax_, cpuMilliseconds);
    if (cpuMs_.size() < kReservoirSize) {
        cpuMs_.push_back(cpuMilliseconds);
    } else {
        // Each of the frames so far stays in the reservoir with the same chance, kReservoirSize / frames_.
        const size_t slot = std::uniform_int_distribution<size_t>(0, frames_ - 1)(random_);
        // At frame 8192 the slot is drawn from 0 to 8191, so the new time gets in with chance
        // 4096/8192, one half, replacing a random older one.
        if (slot < kReservoirSize) cpuMs_[slot] = cpuMilliseconds;
    }
    drawCallsTotal_ += drawCalls;
    drawCallsMax_ = std::max(drawCallsMax_, drawCalls);
}

double FrameStats::cpuPercentile(double p) const {
    if (cpuMs_.empty()) return 0;
    // Sorted as a copy, leaving the reservoir as it is.
    std::vector<double> sorted = cpuMs_;
    std::sort(sorted.begin(), sorted.end());
    const double rank = std::ceil(std::clamp(p, 0.0, 100.0) / 100.0 * double(sorted.size()));
    // Ranks count from 1: for p = 50 of four samples the rank is 2, index 1. p = 0 gives rank 0,
    // which is taken as the smallest sample.
    const size_t index = rank < 1 ? 0 : size_t(rank) - 1;
    return sorted[std::min(index, sorted.size() - 1)];
}

double FrameStats::cpuMax() const { return cpuMax_; }

double FrameStats::drawCallsMean() const { return frames_ == 0 ? 0 : double(drawCallsTotal_) / double(frames_); }

size_t FrameStats::drawCallsMax() const { return drawCallsMax_; }

std::string FrameStats::json(double gameSeconds, double wallSeconds, long peakRss) const {
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  "{\"frames\":%zu,\"game_seconds\":%.3f,\"wall_seconds\":%.3f,"
                  "\"cpu_ms\":{\"p50\":%.3f,\"p99\":%.3f,\"max\":%.3f},"
                  "\"draw_calls\":{\"mean\":%.2f,\"max\":%zu},\"peak_rss_kb\":%ld}",
                  frames(), gameSeconds, wallSeconds, cpuPercentile(50), cpuPercentile(99), cpuMax(), drawCallsMean(),
                  drawCallsMax(), peakRss);
    return buf;
}

// Only the difference between two readings on the same thread means anything; time spent sleeping
// is not counted.
double FrameStats::threadCpuMilliseconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

long FrameStats::peakRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;  // kilobytes on Linux
}

}  // namespace host
