/*
 * Computes a clip's level figures and prints them as one line of text. Sums run over the samples
 * of both channels together, while steps compare a sample with its own channel's previous one.
 * Empty clips give -200 dB and a seam of 0.
 */
#include "tools/sfxgen/Levels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace sfxgen {

Levels measure(const Pcm& pcm)
{
    const std::size_t frames = pcm.frames();
    const std::size_t ch = static_cast<std::size_t>(pcm.channels);
    double peak = 0, sum = 0, steps = 0, seam = 0;
    for (std::size_t i = 0; i < pcm.samples.size(); ++i) {
        const double s = pcm.samples[i];
        peak = std::max(peak, std::fabs(s));
        sum += s * s;
        if (i >= ch) steps += std::fabs(s - pcm.samples[i - ch]);
    }
    // The worst channel counts, so a click on one side is not averaged away.
    for (std::size_t c = 0; c < ch && frames > 1; ++c)
        seam = std::max(seam, std::fabs(double(pcm.samples[c]) - pcm.samples[(frames - 1) * ch + c]));
    const double meanStep = frames > 1 ? steps / double((frames - 1) * ch) : 0;
    // The logarithm of 0 is minus infinity, so silence is reported as -200.
    auto db = [](double v) { return v > 0 ? 20 * std::log10(v) : -200.0; };
    return {pcm.seconds(), db(peak), db(std::sqrt(sum / std::max<std::size_t>(1, pcm.samples.size()))),
            meanStep > 0 ? seam / meanStep : 0};
}

std::string describe(const std::string& name, const Levels& l, bool loop)
{
    char line[256];
    int n = std::snprintf(line, sizeof line, "%-30s %7.3f s  peak %6.1f dBFS  rms %6.1f dBFS", name.c_str(),
                          l.seconds, l.peakDb, l.rmsDb);
    // Appends only if the first part fitted into the buffer whole.
    if (loop && n > 0 && n < int(sizeof line))
        std::snprintf(line + n, sizeof line - std::size_t(n), "  seam %5.2f", l.seamRatio);
    return line;
}

} // namespace sfxgen
