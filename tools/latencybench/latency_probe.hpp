#pragma once
// The event-loop latency probe of the benchmarks: a timer that fires every
// 5 ms while it runs and keeps the longest gap between two of its firings
// (the first counted from Start, the last up to Stop), the longest the
// program did not answer meanwhile.
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <functional>
#include <utility>

namespace fv::bench {

using Clock = std::chrono::steady_clock;

inline double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

class LatencyProbe {
public:
    // gap, when given, hears of every gap, in ms.
    explicit LatencyProbe(std::function<void(double)> gap = {}) : gap_(std::move(gap))
    {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
    }
    void Start()
    {
        worst_ = 0;
        started_ = last_ = Clock::now();
        timer_.start();
    }
    // Returns the longest gap and the time since Start.
    std::pair<double, double> Stop()
    {
        Tick();
        timer_.stop();
        return {worst_, Ms(Clock::now() - started_)};
    }

private:
    void Tick()
    {
        const Clock::time_point now = Clock::now();
        const double gap = Ms(now - last_);
        if (gap_)
            gap_(gap);
        worst_ = std::max(worst_, gap);
        last_ = now;
    }
    QTimer timer_;
    Clock::time_point started_, last_;
    double worst_ = 0;
    std::function<void(double)> gap_;
};

}  // namespace fv::bench
