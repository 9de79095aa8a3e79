#pragma once

#include "engine/audio/Audio.h"

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class Random;
}

namespace game {

struct App;

// The game's sound object: short sounds and packs by id (a pack plays one random member),
// no sound overlapping itself, one looping music track, and the sound and music switches kept
// in the documents file "settings".
class SFX
{
public:
    // Reads the switches at once. `optionsBuild` "nook" starts with the music off when no
    // switches were saved yet.
    SFX(engine::Audio& audio, engine::Random& random, std::filesystem::path resourcesDir,
        std::filesystem::path documentsDir, std::string optionsBuild);
    ~SFX();
    SFX(const SFX&) = delete;
    SFX& operator=(const SFX&) = delete;

    // Loads "sounds/<id>.<extension>" from the resources; null when it cannot be loaded.
    engine::SoundPtr add_sound(const std::string& id, bool stream = false, const std::string& pack = {},
                               const std::string& extension = "mp3");
    void add_pack(const std::string& pack, const std::string& id);

    void sound_play(const std::string& id);
    void music_play(const std::string& id);
    void music_stop();
    void music_continue();

    bool getSoundBol() const { return soundOn_; }
    bool getMusicBol() const { return musicOn_; }
    void setSoundBol(bool value);
    void setMusicBol(bool value);
    bool switchSound();
    bool switchMusic();
    void saveSettings();
    void loadSettings();

    // The playing mark of a sound id: set from the start of a play until its end.
    bool isPlaying(const std::string& id) const { return marks_.count(id) > 0; }
    bool musicActive() const;
    const std::string& musicTrack() const { return musicTrack_; }
    engine::PlayId musicChannel() const { return musicChannel_; }
    const std::vector<std::string>* pack(const std::string& id) const;
    // Loaded sounds, packs and playing marks: what the debug overlay counts as this object's state.
    std::size_t entryCount() const { return sounds_.size() + packs_.size() + marks_.size(); }

    // The 1-based member index a pack of n members plays for a uniform r in [0, 1).
    static std::size_t packIndex(std::size_t n, double r);

private:
    std::string handleText(const std::string& id) const;
    engine::SoundPtr loaded(const std::string& id) const;

    engine::Audio& audio_;
    engine::Random& random_;
    std::filesystem::path resourcesDir_;
    std::filesystem::path documentsDir_;
    std::string optionsBuild_;
    bool soundOn_ = true;
    bool musicOn_ = true;
    bool settingsWritable_ = true; // false: "settings" is there but could not be read
    std::unordered_map<std::string, engine::SoundPtr> sounds_;
    std::unordered_map<std::string, std::vector<std::string>> packs_;
    std::string musicTrack_;
    engine::PlayId musicChannel_ = 0;
    std::unordered_map<std::string, engine::PlayId> marks_;
    // Play completions may arrive after this object is gone; they check this first.
    std::shared_ptr<SFX*> self_;
};

// The game's sounds, packs and music tracks, loaded from "sounds/<id>.mp3" (the staged loader's
// sound and music steps).
void addStartupSounds(SFX& sfx);
void addStartupMusic(SFX& sfx);
// The id of music track n (1..6): 1 plays on the menus, 2 to 6 in battles.
std::string musicTrackId(int n);

// Builds the audio and the sound object of the application (headless: silent playback).
void newSFX(App& app, bool headless, const std::string& optionsBuild);

// Free forms of the methods, forwarding to the App's SFX; they do nothing when it has none.
void sound_play(App& app, const std::string& id);
void music_play(App& app, const std::string& id);
void music_stop(App& app);
void music_continue(App& app);

} // namespace game
