/*
 * Plays sounds through SDL_mixer and keeps its own list of running plays, so callbacks and stream
 * positions work with or without a device. The constructor settles what is available: the real
 * device, decoders on the dummy driver, or no mixer at all, and load() and play() choose their
 * path by that. Plays that end or are stopped leave the list through finish(), which hands the
 * callback back to be run or queued. update() has to be called regularly, directly or through
 * followFrames(), for ended plays to be noticed.
 */
#include "engine/audio/Audio.h"

#include "engine/Log.h"
#include "engine/runtime/Runtime.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>

namespace engine {

// Keeps SDL's audio and the mixer open while an Audio object or any sound loaded by it lives.
struct MixerSession
{
    bool audioInit = false;
    bool mixerOpen = false;
    int frequency = 0;
    Uint16 format = 0;
    int outChannels = 0;

    // Undoes only what succeeded, the mixer before the subsystem it runs on.
    ~MixerSession()
    {
        if (mixerOpen) Mix_CloseAudio();
        if (audioInit) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool openMixer()
    {
        if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) return false;
        mixerOpen = true;
        Mix_QuerySpec(&frequency, &format, &outChannels);
        return true;
    }

    double bytesToMs(double bytes) const
    {
        // At 44100 Hz, two channels and 16 bits a second takes 176400 bytes, so 88200 bytes last
        // 500 ms.
        const double perSecond = double(frequency) * outChannels * (SDL_AUDIO_BITSIZE(format) / 8);
        return perSecond > 0 ? bytes * 1000.0 / perSecond : 0;
    }
};

namespace {

// Only one Audio object plays on the device at a time: the mixer's channels are global.
int deviceOwners = 0;

std::string sdlError()
{
    const char* e = SDL_GetError();
    return e && *e ? e : "unknown error";
}

// Decoders without sound: the mixer opened on SDL's dummy driver.
bool openDecodersOnly(MixerSession& s)
{
    // SDL picks its driver when the subsystem starts, so one started on the real driver has to be
    // shut down before the hint can count.
    if (s.audioInit) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        s.audioInit = false;
    }
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    s.audioInit = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    // The hint is dropped again so that a later Audio object can still get the real driver.
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    return s.audioInit && s.openMixer();
}

// Length of a WAV file read with SDL alone, for when no mixer could be opened.
double wavLengthMs(const std::filesystem::path& file)
{
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // -1 means unreadable, which load() tells apart from a length of 0.
    if (!SDL_LoadWAV(file.c_str(), &spec, &buffer, &length)) return -1;
    SDL_FreeWAV(buffer);
    const double perSecond = double(spec.freq) * spec.channels * (SDL_AUDIO_BITSIZE(spec.format) / 8);
    return perSecond > 0 ? length * 1000.0 / perSecond : 0;
}

// The decoder is picked by the file's extension, and failing that by its content.
Mix_Music* openMusic(const std::filesystem::path& file)
{
    Mix_Music* music = Mix_LoadMUS(file.c_str());
    if (!music) {
        if (SDL_RWops* in = SDL_RWFromFile(file.c_str(), "rb")) music = Mix_LoadMUSType_RW(in, MUS_NONE, 1);
    }
    return music;
}

} // namespace

Sound::~Sound()
{
    // The frees run before the session_ member is released, so the mixer is still open for them.
    if (chunk_) Mix_FreeChunk(chunk_);
    if (music_) Mix_FreeMusic(music_);
}

Audio::Audio(bool headless, int channels) : session_(std::make_shared<MixerSession>()), channels_(channels)
{
    Mix_Init(MIX_INIT_MP3);
    if (!headless) {
        if (deviceOwners > 0) {
            log("audio: the audio device is in use by another audio object; sounds play silently");
        } else if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            log("audio: no audio (" + sdlError() + "); sounds play silently");
        } else {
            session_->audioInit = true;
            if (session_->openMixer()) {
                device_ = true;
                ++deviceOwners;
                Mix_AllocateChannels(channels_);
            } else {
                log("audio: cannot open the audio device (" + sdlError() + "); sounds play silently");
            }
        }
    }
    // Reached when headless, when another object holds the device and when opening it failed.
    if (!device_ && !openDecodersOnly(*session_))
        log("audio: no sound decoder (" + sdlError() + "); only WAV files can be timed");
}

Audio::~Audio()
{
    // The listener calls into this object, so it goes first. Playback is then halted before the
    // plays let go of their sounds; callbacks still waiting are dropped, not run.
    if (runtime_) runtime_->removeListener(frameListener_);
    if (device_) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        --deviceOwners;
    }
    plays_.clear();
    pending_.clear();
}

SoundPtr Audio::loadSound(const std::filesystem::path& file)
{
    return load(file, false);
}

SoundPtr Audio::loadStream(const std::filesystem::path& file)
{
    return load(file, true);
}

SoundPtr Audio::load(const std::filesystem::path& file, bool stream)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        log("audio: missing sound file " + file.string());
        return nullptr;
    }
    SoundPtr sound(new Sound());
    sound->session_ = session_;
    sound->stream_ = stream;
    sound->file_ = file.string();
    // Without a mixer the sound carries only its length, enough for silent plays.
    if (!session_->mixerOpen) {
        const double ms = wavLengthMs(file);
        if (ms < 0) {
            log("audio: cannot decode " + file.string() + " (" + sdlError() + ")");
            return nullptr;
        }
        sound->lengthMs_ = ms;
        return sound;
    }
    if (stream || !device_) {
        // Silent plays need only the length, which a stream decoder reads without decoding.
        sound->music_ = openMusic(file);
        // The mixer answers in seconds, and with a negative number when it cannot tell, which
        // becomes 0.
        if (sound->music_) sound->lengthMs_ = std::max(0.0, Mix_MusicDuration(sound->music_) * 1000.0);
        // A short sound needs no decoder once its length is known. It returns here because the
        // check below takes two null pointers for a failed load.
        if (!stream && sound->music_) {
            Mix_FreeMusic(sound->music_);
            sound->music_ = nullptr;
            return sound;
        }
    } else {
        sound->chunk_ = Mix_LoadWAV(file.c_str());
        if (sound->chunk_) sound->lengthMs_ = session_->bytesToMs(sound->chunk_->alen);
    }
    if (!sound->music_ && !sound->chunk_) {
        log("audio: cannot decode " + file.string() + " (" + sdlError() + ")");
        return nullptr;
    }
    return sound;
}

PlayId Audio::play(const SoundPtr& sound, PlayOptions options, std::function<void()> onComplete)
{
    if (!sound) {
        log("audio: play of a sound that is not loaded");
        return 0;
    }
    Play p;
    p.sound = sound;
    p.endless = options.loops < 0;
    p.fadeInMs = std::max(0, options.fadeInMs);
    p.onComplete = std::move(onComplete);
    if (sound->stream_) {
        // Must come before the position is read: if the same stream is already playing, this
        // stores where it was, and the new play goes on from there.
        finishStreamPlay();
        p.startMs = sound->lengthMs_ > 0 ? std::fmod(sound->positionMs_, sound->lengthMs_) : 0;
        if (device_) {
            // A start within the stream is tried first; if there is none or the seek fails, the
            // stream plays from its beginning.
            const bool fromStart = p.startMs <= 0 || Mix_FadeInMusicPos(sound->music_, options.loops,
                                                                        p.fadeInMs, p.startMs / 1000) != 0;
            if (fromStart) {
                p.startMs = 0;
                if (Mix_FadeInMusic(sound->music_, options.loops, p.fadeInMs) != 0) {
                    log("audio: cannot play " + sound->file_ + " (" + sdlError() + ")");
                    return 0;
                }
            }
        }
    } else {
        int channel = -1;
        if (device_) {
            channel = p.fadeInMs > 0 ? Mix_FadeInChannel(-1, sound->chunk_, options.loops, p.fadeInMs)
                                     : Mix_PlayChannel(-1, sound->chunk_, options.loops);
            if (channel >= 0) finishChannelOwner(channel);
        } else {
            channel = freeSilentChannel();
        }
        if (channel < 0) {
            log("audio: no free channel for " + sound->file_);
            return 0;
        }
        p.channel = channel;
    }
    // A 2000 ms sound with loops 2 plays three times, 6000 ms; a stream starting at 500 has 5500
    // left. Endless plays get a value too, but update() never counts it down.
    p.remainingMs = sound->lengthMs_ * (std::max(0, options.loops) + 1) - p.startMs;
    p.id = nextId_++;
    plays_.push_back(std::move(p));
    return plays_.back().id;
}

void Audio::stop(PlayId id)
{
    // The play is already off the list when its callback runs, so the callback may start or stop
    // plays. An unknown id does nothing.
    if (auto callback = finish(id, true)) callback();
}

void Audio::stopAll()
{
    // Ids are copied first because stop() erases from plays_ and callbacks may add to it; plays
    // started by those callbacks go on.
    std::vector<PlayId> ids;
    for (const Play& p : plays_) ids.push_back(p.id);
    for (PlayId id : ids) stop(id);
}

void Audio::rewind(Sound& stream)
{
    stream.positionMs_ = 0;
}

bool Audio::isPlaying(PlayId id) const
{
    return find(id) != nullptr;
}

int Audio::fadeInOf(PlayId id) const
{
    const Play* p = find(id);
    return p ? p->fadeInMs : -1;
}

double Audio::startOf(PlayId id) const
{
    const Play* p = find(id);
    return p ? p->startMs : -1;
}

void Audio::update(double ms)
{
    std::vector<std::function<void()>> callbacks;
    // Queued callbacks are taken out first, so those queued while callbacks run below wait for the
    // next update().
    callbacks.swap(pending_);
    std::vector<PlayId> ended;
    for (Play& p : plays_) {
        p.elapsedMs += ms;
        if (device_) {
            if (endedOnDevice(p)) ended.push_back(p.id);
        } else if (!p.endless) {
            p.remainingMs -= ms;
            // The small tolerance absorbs rounding left by many subtractions, which could
            // otherwise cost an extra frame.
            if (p.remainingMs <= 1e-9) ended.push_back(p.id);
        }
    }
    for (PlayId id : ended)
        if (auto callback = finish(id, false)) callbacks.push_back(std::move(callback));
    // Callbacks run last, when no loop over plays_ is open, since they may change it.
    for (auto& callback : callbacks) callback();
}

void Audio::followFrames(Runtime& runtime)
{
    if (runtime_) runtime_->removeListener(frameListener_);
    runtime_ = &runtime;
    frameListener_ = runtime.addFrameListener([this](const FrameEvent& e) { update(e.dt); });
}

int Audio::freeSilentChannel() const
{
    // Takes the lowest number not in use: with 0 and 2 busy it gives 1. A stream's -1 never blocks
    // one.
    for (int c = 0; c < channels_; ++c)
        if (std::none_of(plays_.begin(), plays_.end(), [c](const Play& p) { return p.channel == c; }))
            return c;
    return -1;
}

Audio::Play* Audio::find(PlayId id)
{
    auto it = std::find_if(plays_.begin(), plays_.end(), [id](const Play& p) { return p.id == id; });
    return it == plays_.end() ? nullptr : &*it;
}

const Audio::Play* Audio::find(PlayId id) const
{
    return const_cast<Audio*>(this)->find(id);
}

std::function<void()> Audio::finish(PlayId id, bool halt)
{
    Play* p = find(id);
    if (!p) return {};
    Sound& sound = *p->sound;
    if (sound.stream_) {
        double position = 0;
        if (halt) {
            // Estimated from frame time, and replaced by the mixer's own position if it reports
            // one. Started at 50000 and played for 15000 in a 60000 ms stream, it wraps to 5000. A
            // stream that ended by itself goes back to 0.
            position = p->startMs + p->elapsedMs;
            if (device_) {
                const double reported = Mix_GetMusicPosition(sound.music_);
                if (reported >= 0) position = reported * 1000;
                Mix_HaltMusic();
            }
            if (sound.lengthMs_ > 0) position = std::fmod(position, sound.lengthMs_);
        }
        sound.positionMs_ = position;
    } else if (halt && device_) {
        Mix_HaltChannel(p->channel);
    }
    // Moved out before the erase, which destroys the play and may free its sound.
    std::function<void()> callback = std::move(p->onComplete);
    plays_.erase(plays_.begin() + (p - plays_.data()));
    return callback;
}

void Audio::finishStreamPlay()
{
    for (const Play& p : plays_) {
        if (p.sound->stream_) {
            // The callback is queued, not run, because play() is still at work. Returning at once
            // is needed, as finish() has changed the list being walked; play() keeps at most one
            // stream in it.
            if (auto callback = finish(p.id, true)) pending_.push_back(std::move(callback));
            return;
        }
    }
}

void Audio::finishChannelOwner(int channel)
{
    // The mixer only hands out channels that are silent, so an earlier play still listed on this
    // channel has ended and update() has not noticed it yet.
    for (const Play& p : plays_) {
        if (!p.sound->stream_ && p.channel == channel) {
            // No halt here: the new sound already plays on this channel and would be cut off.
            if (auto callback = finish(p.id, false)) pending_.push_back(std::move(callback));
            return;
        }
    }
}

bool Audio::endedOnDevice(const Play& play) const
{
    return play.sound->stream_ ? Mix_PlayingMusic() == 0 : Mix_Playing(play.channel) == 0;
}

} // namespace engine
