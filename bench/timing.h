#pragma once
// The benchmarks' clock: the best of several runs, the machine being shared.

#include <QElapsedTimer>
#include <algorithm>
#include <functional>

namespace bench {

// The best of `runs` runs of the action, in milliseconds.
inline double bestMs(int runs, const std::function<void()>& action) {
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        action();
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}

} // namespace bench
