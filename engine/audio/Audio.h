#pragma once

#include "engine/runtime/ListenerList.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;
struct _Mix_Music;

namespace engine {

class Runtime;
struct MixerSession;

// A loaded sound: a short sound decoded whole, or a music stream decoded as it plays.
// A stream remembers where it was stopped, so the next play goes on from there unless the
// stream is rewound first.
class Sound
{
public:
    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    bool isStream() const { return stream_; }
    // One pass in milliseconds; 0 when the decoder cannot tell.
    double lengthMs() const { return lengthMs_; }
    // Where the next play of a stream starts, in milliseconds.
    double positionMs() const { return positionMs_; }
    const std::string& file() const { return file_; }

private:
    friend class Audio;
    Sound() = default;

    std::shared_ptr<MixerSession> session_;
    Mix_Chunk* chunk_ = nullptr;
    _Mix_Music* music_ = nullptr;
    bool stream_ = false;
    double lengthMs_ = 0;
    double positionMs_ = 0;
    std::string file_;
};

using SoundPtr = std::shared_ptr<Sound>;

// Identifies one play; never reused within an Audio object. 0 means "no play".
using PlayId = int;

struct PlayOptions
{
    int loops = 0; // passes after the first; -1 repeats endlessly
    int fadeInMs = 0;
};

// Sounds on SDL2_mixer. Short sounds play on a pool of channels, one music stream at a time.
//
// Without an audio device (headless, or none could be opened) the object behaves the same with
// silent playback: a sound's length is read from its file without decoding it, and a play ends
// once update() has been given that much time. Completion callbacks run on the caller's thread: from update()
// for plays that ended by themselves, from stop() for stopped ones.
class Audio
{
public:
    explicit Audio(bool headless = false, int channels = 32);
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // True when nothing is heard: plays are timed by update() alone.
    bool silent() const { return !device_; }
    int channels() const { return channels_; }

    // Null (with a log line) when the file is missing or cannot be decoded.
    SoundPtr loadSound(const std::filesystem::path& file);
    SoundPtr loadStream(const std::filesystem::path& file);

    // Starts a play on a free channel (a stream replaces the stream that plays). Returns 0, with
    // a log line, when nothing started: no sound, or every channel busy.
    PlayId play(const SoundPtr& sound, PlayOptions options = {}, std::function<void()> onComplete = {});
    void stop(PlayId id);
    void stopAll();
    // The stream's next play starts from its beginning.
    void rewind(Sound& stream);

    bool isPlaying(PlayId id) const;
    std::size_t playCount() const { return plays_.size(); }
    // Fade-in asked for by a play still going; -1 when there is no such play.
    int fadeInOf(PlayId id) const;
    // Where in its sound the play started, in milliseconds; -1 when there is no such play.
    double startOf(PlayId id) const;

    // Advances silent plays by ms, notices plays that ended on the device, runs their callbacks.
    void update(double ms);
    // From now on update() runs in every frame of the runtime, with the frame's dt. The runtime
    // must outlive this object.
    void followFrames(Runtime& runtime);

private:
    struct Play
    {
        PlayId id = 0;
        SoundPtr sound;
        int channel = -1; // mixer channel; -1 for the music stream
        bool endless = false;
        double remainingMs = 0;
        double startMs = 0;
        double elapsedMs = 0;
        int fadeInMs = 0;
        std::function<void()> onComplete;
    };

    SoundPtr load(const std::filesystem::path& file, bool stream);
    int freeSilentChannel() const;
    Play* find(PlayId id);
    const Play* find(PlayId id) const;
    // Removes the play, remembering a stream's position; returns its callback.
    std::function<void()> finish(PlayId id, bool halt);
    void finishStreamPlay();
    void finishChannelOwner(int channel);
    bool endedOnDevice(const Play& play) const;

    std::shared_ptr<MixerSession> session_;
    bool device_ = false;
    int channels_ = 0;
    PlayId nextId_ = 1;
    std::vector<Play> plays_;
    std::vector<std::function<void()>> pending_;
    Runtime* runtime_ = nullptr;
    ListenerId frameListener_ = 0;
};

} // namespace engine
