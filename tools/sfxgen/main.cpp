// sfxgen OUTPUT_DIR [--report]
// Renders the game's sound effects and music into OUTPUT_DIR/sounds/ as mp3, and the flame
// particle texture into OUTPUT_DIR. --report prints each file's duration and levels.
#include "tools/sfxgen/Levels.h"
#include "tools/sfxgen/Mp3Encoder.h"
#include "tools/sfxgen/Music.h"
#include "tools/sfxgen/ParticleTexture.h"
#include "tools/sfxgen/Sounds.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

namespace {

int run(const std::filesystem::path& out, bool report)
{
    const std::filesystem::path sounds = out / "sounds";
    // Also creates OUTPUT_DIR itself when absent, which the texture write at the end relies on;
    // existing folders are not an error.
    std::filesystem::create_directories(sounds);
    // Levels are measured on the samples in memory, not on the encoded mp3, and a line is printed
    // only once its encode has returned without throwing.
    auto write = [&](const std::string& id, const sfxgen::Pcm& pcm, const sfxgen::Mp3Settings& settings) {
        sfxgen::encodeMp3(pcm, settings, (sounds / (id + ".mp3")).string());
        if (report) std::printf("%s\n", sfxgen::describe(id, sfxgen::measure(pcm), settings.loop).c_str());
    };
    for (const sfxgen::Clip& clip : sfxgen::makeSounds()) write(clip.id, clip.pcm, {96, 2});
    // Track numbers start at 1 and include kTrackCount.
    for (int n = 1; n <= sfxgen::kTrackCount; ++n)
        write(sfxgen::trackId(n), sfxgen::makeTrack(n), {128, 7, true});
    sfxgen::writeParticleTexture((out / sfxgen::kParticleTexture).string());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> dirs;
    bool report = false;
    // Any argument other than the exact flag counts as a directory, so "out --reprot" yields two
    // entries and ends in the usage message before anything is written.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--report")
            report = true;
        else
            dirs.push_back(arg);
    }
    if (dirs.size() != 1) {
        std::fprintf(stderr, "usage: sfxgen OUTPUT_DIR [--report]\n");
        return 2;
    }
    // A failure part-way exits with 1 and leaves the files already written in place.
    try {
        return run(dirs.front(), report);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sfxgen: %s\n", e.what());
        return 1;
    }
}
