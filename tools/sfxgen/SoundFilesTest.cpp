// Decodes every generated sound and track with SDL_mixer, as the game does, and checks lengths,
// levels and the music loops' seams; checks the flame particle file and its texture.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

// OD_RESOURCES has to be a string literal defined by the build, naming the directory that holds
// the sounds folder and the particle files.
const std::string kResources = OD_RESOURCES;

// One decoded file in the mixer's rate and channel count. Empty samples mean that decoding failed,
// so tests check for that before measuring.
struct Decoded
{
    int rate = 0, channels = 0;
    std::vector<double> samples; // interleaved, -1..1

    // Divides by channels, which must not be 0; decode() takes it from the open mixer before it
    // loads anything.
    std::size_t frames() const { return samples.size() / static_cast<std::size_t>(channels); }
    double seconds() const { return double(frames()) / rate; }
    double at(std::size_t frame, int ch) const
    {
        return samples[frame * static_cast<std::size_t>(channels) + ch];
    }
};

class SoundFiles : public ::testing::Test
{
protected:
    // Per test rather than per suite: a failure here must fail the test, not skip it.
    void SetUp() override
    {
        // A fatal failure here skips the test body, but TearDown() still runs.
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        Mix_Init(MIX_INIT_MP3);
        ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
    }
    void TearDown() override
    {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_Quit();
    }

    static std::string pathOf(const std::string& id) { return kResources + "/sounds/" + id + ".mp3"; }

    // Loads the file fully through Mix_LoadWAV; the chunk holds the mixer's S16 format.
    static Decoded decode(const std::string& id)
    {
        Decoded d;
        Uint16 format = 0;
        // The device may open with another rate or channel count than SetUp() asked for, so the
        // real values are read back.
        Mix_QuerySpec(&d.rate, &format, &d.channels);
        Mix_Chunk* chunk = Mix_LoadWAV(pathOf(id).c_str());
        // ASSERT macros need a void function, so failure is reported through empty samples. The
        // format test guards the cast to Sint16 below.
        if (!chunk || format != AUDIO_S16SYS) {
            if (chunk) Mix_FreeChunk(chunk);
            return d;
        }
        const auto* pcm = reinterpret_cast<const Sint16*>(chunk->abuf);
        // alen counts bytes, so this is the number of samples over all channels, not of frames.
        d.samples.resize(chunk->alen / sizeof(Sint16));
        // Dividing by 32768 maps -32768 to exactly -1, while the largest positive value, 32767,
        // stays just below 1.
        for (std::size_t i = 0; i < d.samples.size(); ++i) d.samples[i] = pcm[i] / 32768.0;
        Mix_FreeChunk(chunk);
        return d;
    }

    // Level over all channels together. frames must be above 0, and from + frames must not exceed
    // d.frames().
    static double rms(const Decoded& d, std::size_t from, std::size_t frames)
    {
        double sum = 0;
        const std::size_t ch = static_cast<std::size_t>(d.channels);
        for (std::size_t i = from * ch; i < (from + frames) * ch; ++i) sum += d.samples[i] * d.samples[i];
        return std::sqrt(sum / double(frames * ch));
    }
};

// The ids that makeSounds() gives its clips. A clip added there is tested only when its id is
// added here as well.
const std::vector<std::string> kSounds = {"bridge_on",
                                          "bridge_off",
                                          "infantry_upgrade",
                                          "win_false",
                                          "win_true1",
                                          "win_true2",
                                          "ui_button_simple_click_01",
                                          "ui_button_simple_click_02",
                                          "ui_button_simple_click_03",
                                          "explosion1",
                                          "explosion2",
                                          "explosion3",
                                          "explosion4",
                                          "explosion5",
                                          "dying1",
                                          "dying2",
                                          "dying3",
                                          "dying4",
                                          "dying5",
                                          "dying6",
                                          "dying7",
                                          "shooting2",
                                          "shooting3",
                                          "shooting4"};

std::vector<std::string> trackIds()
{
    std::vector<std::string> ids;
    for (int n = 1; n <= 6; ++n) ids.push_back("Ombrel Games " + std::to_string(n) + " master");
    return ids;
}

// Checks and prints duration, peak and RMS: nothing silent, nothing at full scale.
void expectLevels(const std::string& id, const Decoded& d, double minSeconds, double maxSeconds)
{
    // The samples must not be empty, since the mean divides by their number; the callers assert
    // this first.
    double peak = 0, sum = 0;
    std::size_t fullScale = 0;
    for (double s : d.samples) {
        peak = std::max(peak, std::fabs(s));
        sum += s * s;
        // Counts 32767 as well as both negative extremes, -32767 and -32768, as full scale.
        if (std::fabs(s) >= 32767.0 / 32768.0) ++fullScale;
    }
    // The small addend keeps the logarithm finite for silence, which then reads as -240 dB and
    // fails the limits below.
    const double rmsDb = 20 * std::log10(std::sqrt(sum / double(d.samples.size())) + 1e-12);
    const double peakDb = 20 * std::log10(peak + 1e-12);
    std::printf("%-28s %8.3f s  peak %6.1f dBFS  rms %6.1f dBFS\n", id.c_str(), d.seconds(), peakDb, rmsDb);
    EXPECT_GE(d.seconds(), minSeconds) << id;
    EXPECT_LE(d.seconds(), maxSeconds) << id;
    EXPECT_EQ(fullScale, 0u) << id << " clips";
    // -6 dBFS is a peak of about 0.5, and the -35 dBFS below is an RMS of about 0.018.
    EXPECT_GT(peakDb, -6.0) << id << " is too quiet";
    EXPECT_GT(rmsDb, -35.0) << id << " is nearly silent";
}

TEST_F(SoundFiles, EffectsDecodeAndAreShortAndLevelled)
{
    for (const std::string& id : kSounds) {
        const Decoded d = decode(id);
        ASSERT_FALSE(d.samples.empty()) << id << ": " << Mix_GetError();
        // The bounds leave room around the lengths in use: clicks last 0.07 s and the longest
        // clip, win_false, 1.85 s.
        expectLevels(id, d, 0.03, 2.0);
    }
}

TEST_F(SoundFiles, TracksOpenAsStreamsAndLastOneToTwoMinutes)
{
    for (const std::string& id : trackIds()) {
        // Opens the file as streamed music, a different route through SDL_mixer from the
        // Mix_LoadWAV call in decode(), so both are tried.
        Mix_Music* music = Mix_LoadMUS(pathOf(id).c_str());
        ASSERT_NE(music, nullptr) << id << ": " << Mix_GetError();
        // The duration is -1 on error, which fails the lower bound. It has to be read before the
        // music is freed.
        const double seconds = Mix_MusicDuration(music);
        Mix_FreeMusic(music);
        EXPECT_GE(seconds, 60.0) << id;
        EXPECT_LE(seconds, 120.0) << id;
        const Decoded d = decode(id);
        ASSERT_FALSE(d.samples.empty()) << id;
        expectLevels(id, d, 60.0, 120.0);
    }
}

// A loop clicks when the join of its last frames to its first holds a jump the music around
// it does not: the second difference across the join is compared with its typical size in the
// 50 ms on either side. A silent lead-in or tail added by the decoder would be a gap instead.
TEST_F(SoundFiles, TracksJoinEndToStartWithoutAStep)
{
    const std::size_t side = 2205; // 50 ms
    for (const std::string& id : trackIds()) {
        const Decoded d = decode(id);
        ASSERT_GT(d.frames(), 4 * side) << id;
        for (int ch = 0; ch < d.channels; ++ch) {
            // Built per channel, so neighbouring entries are neighbouring frames of the same
            // channel and left and right never mix.
            std::vector<double> joined; // the last frames, then the first ones
            for (std::size_t i = d.frames() - side; i < d.frames(); ++i) joined.push_back(d.at(i, ch));
            for (std::size_t i = 0; i < side; ++i) joined.push_back(d.at(i, ch));
            double sum = 0, atJoin = 0;
            for (std::size_t i = 1; i + 1 < joined.size(); ++i) {
                // The second difference is zero on a straight slope and large at a step: 0.1, 0.2,
                // 0.3 gives 0, while 0.1, 0.1, 0.5 gives 0.4.
                const double d2 = std::fabs(joined[i + 1] - 2 * joined[i] + joined[i - 1]);
                sum += d2 * d2;
                // Index side - 1 is the file's last frame and side its first, so these are the two
                // differences that span the join.
                if (i == side - 1 || i == side) atJoin = std::max(atJoin, d2);
            }
            // The loop skips both ends, which lack a neighbour, hence the 2 subtracted from the
            // count.
            const double typical = std::sqrt(sum / double(joined.size() - 2));
            std::printf("%-28s ch%d jump at the join %.5f, typical %.5f (x%.2f)\n", id.c_str(), ch, atJoin,
                        typical, atJoin / typical);
            EXPECT_LE(atJoin, 4 * typical) << id << " channel " << ch;
        }
        const std::size_t edge = 441; // 10 ms
        const double body = rms(d, 0, d.frames());
        // A tenth of the file's RMS is 20 dB below it. makeTrack() starts the file a 32nd note
        // early, at least 2362 frames at 44100 Hz, so these 441 frames hold sound ringing over
        // from the loop's end.
        EXPECT_GT(rms(d, 0, edge), 0.1 * body) << id << " starts with a gap";
        EXPECT_GT(rms(d, d.frames() - edge, edge), 0.1 * body) << id << " ends with a gap";
    }
}

TEST(FlameParticles, FileHasTheEmitterFieldsAndASoftTexture)
{
    std::ifstream in(kResources + "/big_orange_flame.json");
    ASSERT_TRUE(in) << "missing big_orange_flame.json";
    const nlohmann::json doc = nlohmann::json::parse(in);
    // contains() must come before doc[key] in the check, because indexing a const json object with
    // an absent key is undefined. The && ensures this.
    for (const char* key : {"maxParticles",
                            "particleLifespan",
                            "particleLifespanVariance",
                            "angle",
                            "angleVariance",
                            "speed",
                            "speedVariance",
                            "sourcePositionVariancex",
                            "sourcePositionVariancey",
                            "gravityx",
                            "gravityy",
                            "startColorRed",
                            "startColorGreen",
                            "startColorBlue",
                            "startColorAlpha",
                            "startColorVarianceRed",
                            "startColorVarianceGreen",
                            "startColorVarianceBlue",
                            "startColorVarianceAlpha",
                            "finishColorRed",
                            "finishColorGreen",
                            "finishColorBlue",
                            "finishColorAlpha",
                            "finishColorVarianceRed",
                            "finishColorVarianceGreen",
                            "finishColorVarianceBlue",
                            "finishColorVarianceAlpha",
                            "startParticleSize",
                            "startParticleSizeVariance",
                            "finishParticleSize",
                            "finishParticleSizeVariance"})
        EXPECT_TRUE(doc.contains(key) && doc[key].is_number()) << key;
    // A missing field yields the default 0 and fails too.
    EXPECT_GT(doc.value("maxParticles", 0), 0);

    ASSERT_TRUE(doc.contains("textureFileName") && doc["textureFileName"].is_string());
    const std::string texture = kResources + "/" + doc["textureFileName"].get<std::string>();
    SDL_Surface* loaded = IMG_Load(texture.c_str());
    ASSERT_NE(loaded, nullptr) << texture << ": " << IMG_GetError();
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    // Freed before the assertion, which would otherwise leave the function with the loaded surface
    // still allocated.
    SDL_FreeSurface(loaded);
    ASSERT_NE(image, nullptr);
    auto alpha = [&](int x, int y) {
        // RGBA32 stores the bytes as R, G, B, A on every platform, so alpha is at offset 3. Rows
        // are stepped by pitch because they may be padded.
        return static_cast<const Uint8*>(image->pixels)[y * image->pitch + x * 4 + 3];
    };
    // Half the width serves for both axes, which relies on a square texture. In a 64-pixel image c
    // is 32 and c + c / 2 is 48, halfway to the rim, where the drawn glow has an alpha of roughly
    // 120 out of 255.
    const int c = image->w / 2;
    EXPECT_GT(alpha(c, c), 200);                 // solid centre
    EXPECT_EQ(alpha(0, 0), 0);                   // transparent corner
    EXPECT_GT(alpha(c, c), alpha(c + c / 2, c)); // falling off towards the rim
    EXPECT_GT(alpha(c + c / 2, c), 0);
    SDL_FreeSurface(image);
}

} // namespace
