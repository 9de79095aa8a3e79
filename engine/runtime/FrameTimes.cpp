/*
 * Collects frame times in the order they ran and reduces them to a few figures and one log line.
 */
#include "engine/runtime/FrameTimes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

FrameTimes::Figures FrameTimes::figures() const
{
    if (frames_.empty()) return {};
    // Sorts a copy, because summary() takes frame numbers from the order of frames_.
    std::vector<double> sorted = frames_;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t n = sorted.size();
    Figures f;
    f.median = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    // For 250 frames, 247.5 rounds up to rank 248, which is index 247.
    const auto rank = static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(n)));
    f.p99 = sorted[std::max<std::size_t>(rank, 1) - 1];
    f.worst = sorted.back();
    return f;
}

std::string FrameTimes::summary(std::string_view label, double budgetMs) const
{
    const Figures f = figures();
    char text[160];
    std::snprintf(text, sizeof text, ": %zu frames, median %.3f ms, p99 %.3f ms, worst %.3f ms", count(),
                  f.median, f.p99, f.worst);
    // The label is joined outside the fixed buffer, so its length cannot truncate the figures.
    std::string line = std::string(label) + text;
    if (budgetMs <= 0) return line;
    std::size_t over = 0;
    std::string first;
    for (std::size_t i = 0; i < frames_.size(); ++i) {
        if (frames_[i] <= budgetMs) continue;
        // Counts each slow frame but lists only the first eight; ten slow frames give eight
        // entries and then "...". A frame exactly on budget is not slow.
        if (++over <= 8) {
            std::snprintf(text, sizeof text, "%s%zu %.1f ms", over > 1 ? ", " : "", i + 1, frames_[i]);
            first += text;
        }
    }
    if (over == 0) return line;
    std::snprintf(text, sizeof text, "; over %.1f ms: %zu frames (", budgetMs, over);
    return line + text + first + (over > 8 ? ", ...)" : ")");
}

} // namespace engine
