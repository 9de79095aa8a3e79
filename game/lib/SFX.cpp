/*
 * Loads sounds by id, plays effects and one music track, and keeps the two on/off switches in a
 * settings file. An effect id may name a pack, from which one member is drawn at random for a
 * play. Marks record which effects are running, and a single channel id stands for the music; end
 * callbacks clear both through a weak handle to the object. Startup code registers the sounds, and
 * the free functions at the end forward to the App's instance when it has one.
 */
#include "game/lib/SFX.h"

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/files/AtomicFile.h"
#include "engine/files/Json.h"
#include "game/lib/StoredFile.h"
#include "game/shell/App.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace game {

namespace {

const char* const settingsFile = "settings";
const int musicFadeInMs = 2000;

std::string boolText(bool b)
{
    return b ? "true" : "false";
}

// A switch as stored: absent counts as off, and so does anything that is not a boolean.
bool readSwitch(const nlohmann::json& record, const char* field)
{
    const auto it = record.find(field);
    if (it == record.end() || it->is_null()) return false;
    if (it->is_boolean()) return it->get<bool>();
    engine::log(std::string("ombrelSounds: \"") + field +
                "\" in \"settings\" is not a boolean; taken as off");
    return false;
}

} // namespace

SFX::SFX(engine::Audio& audio, engine::Random& random, std::filesystem::path resourcesDir,
         std::filesystem::path documentsDir, std::string optionsBuild)
    : audio_(audio), random_(random), resourcesDir_(std::move(resourcesDir)),
      documentsDir_(std::move(documentsDir)), optionsBuild_(std::move(optionsBuild)),
      self_(std::make_shared<SFX*>(this))
{
    engine::log("ombrelSounds\t1.61");
    loadSettings();
}

SFX::~SFX()
{
    // Dropped first, so that end callbacks find the handle expired and leave the dying object
    // alone, even if stopping a play triggers them.
    self_.reset();
    audio_.stop(musicChannel_);
    for (const auto& [id, play] : marks_) audio_.stop(play);
}

engine::SoundPtr SFX::add_sound(const std::string& id, bool stream, const std::string& pack,
                                const std::string& extension)
{
    const std::filesystem::path file = resourcesDir_ / "sounds" / (id + "." + extension);
    engine::SoundPtr sound = stream ? audio_.loadStream(file) : audio_.loadSound(file);
    // A failed load leaves the id unregistered, yet the id still joins its pack below; drawing
    // that member later plays nothing.
    if (sound) sounds_[id] = sound;
    if (!pack.empty()) add_pack(pack, id);
    return sound;
}

void SFX::add_pack(const std::string& pack, const std::string& id)
{
    packs_[pack].push_back(id);
}

const std::vector<std::string>* SFX::pack(const std::string& id) const
{
    const auto it = packs_.find(id);
    return it == packs_.end() ? nullptr : &it->second;
}

std::size_t SFX::packIndex(std::size_t n, double r)
{
    // One-based result from 1 to n for r between 0 and 1. The factor 0.999 keeps r = 1 in range:
    // with n = 3 the product is 2.997, giving 3 instead of 4. With r = 0.5 it is 1.4985, giving 2.
    // The caller subtracts 1 to index the vector.
    return static_cast<std::size_t>(std::floor(double(n) * r * 0.999)) + 1;
}

engine::SoundPtr SFX::loaded(const std::string& id) const
{
    const auto it = sounds_.find(id);
    return it == sounds_.end() ? nullptr : it->second;
}

void SFX::sound_play(const std::string& id)
{
    if (!soundOn_) return;
    std::string member = id;
    // A pack takes precedence over a single sound with the same id; an id without a pack is played
    // as it is.
    if (const auto* members = pack(id); members && !members->empty())
        member = (*members)[packIndex(members->size(), random_.next()) - 1];
    const engine::SoundPtr sound = loaded(member);
    // The check is per member, so two different members of a pack may overlap while the same one
    // does not restart over itself.
    if (!sound || isPlaying(member)) return;

    // The mark is cleared only by the end of the play that set it.
    auto playId = std::make_shared<engine::PlayId>(0);
    // The callback needs the id that play() is about to return, so it shares playId, which is
    // filled in right after the call.
    const engine::PlayId started =
        audio_.play(sound, {}, [self = std::weak_ptr<SFX*>(self_), member, playId] {
            if (auto s = self.lock()) {
                auto& marks = (*s)->marks_;
                if (auto it = marks.find(member); it != marks.end() && it->second == *playId) marks.erase(it);
            }
        });
    *playId = started;
    if (started) marks_[member] = started;
}

bool SFX::musicActive() const
{
    return musicChannel_ != 0 && audio_.isPlaying(musicChannel_);
}

std::string SFX::handleText(const std::string& id) const
{
    const engine::SoundPtr sound = loaded(id);
    return sound ? sound->file() : "nil";
}

void SFX::music_play(const std::string& id)
{
    if (musicActive() && id == musicTrack_) {
        engine::log("ERROR#:this_music_already_playing!");
        return;
    }
    // Remembered before the switch is checked, so a track requested while music is off is the one
    // music_continue starts once it is turned on.
    musicTrack_ = id;
    engine::log("__musics_on:\t" + boolText(musicOn_) + "\t" + id + "\t" + handleText(id));
    if (!musicOn_) return;
    music_stop();
    const engine::SoundPtr track = loaded(id);
    if (!track) return;
    audio_.rewind(*track);
    // When one track replaces another, the old one's end callback may arrive after the new channel
    // is set. It clears the channel only if the current one is no longer playing, so the new track
    // keeps its id.
    musicChannel_ = audio_.play(track, {-1, musicFadeInMs}, [self = std::weak_ptr<SFX*>(self_)] {
        if (auto s = self.lock(); s && !(*s)->musicActive()) (*s)->musicChannel_ = 0;
    });
    engine::log("__backgroundMusic:\t" + std::to_string(musicChannel_));
}

void SFX::music_stop()
{
    if (!musicActive()) return;
    const engine::PlayId channel = musicChannel_;
    // Cleared before stopping, so nothing that runs during the stop still sees the old channel as
    // current.
    musicChannel_ = 0;
    audio_.stop(channel);
}

void SFX::music_continue()
{
    const engine::SoundPtr track = loaded(musicTrack_);
    // Needs a track remembered by an earlier music_play; before the first request there is nothing
    // to continue. Unlike music_play, this starts without the fade-in.
    if (musicTrack_.empty() || !musicOn_ || !track) return;
    musicChannel_ = audio_.play(track, {-1, 0}, [self = std::weak_ptr<SFX*>(self_)] {
        if (auto s = self.lock(); s && !(*s)->musicActive()) (*s)->musicChannel_ = 0;
    });
    engine::log("__music_continue:backgroundMusic:\t" + std::to_string(musicChannel_));
}

void SFX::setSoundBol(bool value)
{
    soundOn_ = value;
    saveSettings();
}

void SFX::setMusicBol(bool value)
{
    musicOn_ = value;
    if (musicOn_)
        music_continue();
    else
        music_stop();
    saveSettings();
}

bool SFX::switchSound()
{
    setSoundBol(!soundOn_);
    return soundOn_;
}

bool SFX::switchMusic()
{
    setMusicBol(!musicOn_);
    return musicOn_;
}

void SFX::saveSettings()
{
    // Loading decided whether the file may be written. When it may not, the switches still work
    // for this session but are not stored.
    if (!settingsWritable_) {
        engine::log(refusedSaveLine(documentsDir_, settingsFile));
        return;
    }
    const nlohmann::json record = {{"_sounds_on", soundOn_}, {"_musics_on", musicOn_}};
    // Switches set to what they were leave the file alone.
    std::string why;
    logSaving(settingsFile, engine::writeFileIfChanged(documentsDir_ / settingsFile, record.dump(), &why),
              why);
}

void SFX::loadSettings()
{
    const StoredFile stored = readStoredFile(documentsDir_, settingsFile, "ombrelSounds: ");
    settingsWritable_ = stored.writable;
    if (!stored.record) {
        // A broken file was kept aside: sound and music stay on.
        if (!stored.brokenCopy && optionsBuild_ == "nook") musicOn_ = false;
        return;
    }
    // Once a record exists, it decides both switches and the defaults no longer count:
    // {"_musics_on": true} alone gives music on and sound off.
    soundOn_ = readSwitch(*stored.record, "_sounds_on");
    musicOn_ = readSwitch(*stored.record, "_musics_on");
}

void addStartupSounds(SFX& sfx)
{
    for (const char* id : {"bridge_on", "bridge_off", "infantry_upgrade", "win_false"}) sfx.add_sound(id);
    struct Pack
    {
        const char* id;
        std::vector<std::string> members;
    };
    const Pack packs[] = {
        {"click", {"ui_button_simple_click_01", "ui_button_simple_click_02", "ui_button_simple_click_03"}},
        {"explosion", {"explosion1", "explosion2", "explosion3", "explosion4", "explosion5"}},
        {"dying", {"dying1", "dying2", "dying3", "dying4", "dying5", "dying6", "dying7"}},
        {"shooting", {"shooting2", "shooting3", "shooting4"}},
        {"win_true", {"win_true1", "win_true2"}},
    };
    for (const Pack& pack : packs)
        for (const std::string& member : pack.members) sfx.add_sound(member, false, pack.id);
}

std::string musicTrackId(int n)
{
    // The id is also the file name without its extension, because add_sound builds the path from
    // it.
    return "Ombrel Games " + std::to_string(n) + " master";
}

void addStartupMusic(SFX& sfx)
{
    for (int n = 1; n <= 6; ++n) sfx.add_sound(musicTrackId(n), true);
}

void newSFX(App& app, bool headless, const std::string& optionsBuild)
{
    // The old SFX must go before the audio object is replaced: it holds a reference to it and
    // stops its plays through it on destruction.
    app.sfx.reset();
    app.audio = std::make_unique<engine::Audio>(headless);
    app.sfx = std::make_unique<SFX>(*app.audio, app.random, app.resourcesDir, app.documentsDir, optionsBuild);
}

void sound_play(App& app, const std::string& id)
{
    if (app.sfx) app.sfx->sound_play(id);
}

void music_play(App& app, const std::string& id)
{
    if (app.sfx) app.sfx->music_play(id);
}

void music_stop(App& app)
{
    if (app.sfx) app.sfx->music_stop();
}

void music_continue(App& app)
{
    if (app.sfx) app.sfx->music_continue();
}

} // namespace game
