#pragma once

#include "engine/Random.h"
#include "engine/audio/Audio.h"
#include "engine/files/BackgroundWriter.h"
#include "engine/media/ImageFiles.h"
#include "engine/media/SpriteAnimator.h"
#include "engine/net/HttpDownloader.h"
#include "engine/net/realtime/RealtimeClient.h"
#include "engine/particles/EmitterLoader.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Timers.h"
#include "engine/runtime/Worker.h"
#include "game/battle/replay/BattleRecording.h"
#include "game/lib/DebugOverlay.h"
#include "game/lib/HintBar.h"
#include "game/lib/LoadingWindow.h"
#include "game/lib/MessageStack.h"
#include "game/lib/OutlinedText.h"
#include "game/lib/SFX.h"
#include "game/lib/ombrel.h"
#include "game/lib/ombrelArt.h"
#include "game/lib/ombrelLang.h"
#include "game/lib/ombrelXML.h"
#include "game/online/OnlineSession.h"
#include "game/shell/director/Director.h"
#include "game/shell/director/ScreenRegistry.h"
#include "game/shell/gui/GuiState.h"
#include "game/shell/profile/LoginObj.h"
#include "game/shell/rules/Rules.h"
#include "game/shell/startup/BuildOptions.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace engine {
class Group;
class Runtime;
} // namespace engine

namespace game {

class Loader;

// Whole seconds of the wall clock (the energy regeneration's time base).
double wallClockSeconds();

// The outcome of the battle played in this run, for the line printed at exit. (Outside App: a
// nested struct with member initialisers is not yet default-constructible for the optional
// member below, which clang refuses.)
struct BattleOutcome
{
    std::string map;
    std::string result = "undecided"; // "win", "loss"
    long long frames = 0;             // frames of the battle's frame loop
    double seconds = 0;               // unpaused battle time
};

// The application context: everything the game keeps as globals lives here, so a test can
// build a fresh one. Each subsystem adds its own member next to the others.
struct App
{
    std::filesystem::path resourcesDir;
    std::filesystem::path documentsDir;
    engine::Random random;
    // The engine the game runs on; owned by main or by the test.
    engine::Runtime* runtime = nullptr;
    // Set by the simulator flag: the run environment reports "simulator".
    bool simulator = false;
    // No window and no audio device.
    bool headless = false;
    // Bytes of the renderer's textures, for the debug panel; unset without a renderer.
    std::function<long long()> textureBytes;

    // Screen globals: W and H are the content size in units (window pixels).
    double W = 1280, H = 720;
    std::string fontMain;                   // empty: the system font
    std::optional<std::string> fontNumbers; // no number font unless a language brings one
    double scaleGraphics = 2;
    double gameScale = 1; // zoom of the battle world
    double leadersScale = 2;
    // A vertical nudge some texts add to their y.
    double options_txt_offset = 0;
    BuildOptions options;
    // The menu's community chat link: its label (a text key, also naming its icon) and its
    // address, from "settings.json" or --community-url (none by default: no link).
    std::string communityLabel = "Discord";
    std::string communityUrl;

    bool app_started = false;
    // The root group above the current screen: hint bar, shop and energy windows.
    std::shared_ptr<engine::Group> mainGroup;
    ScreenRegistry screens;
    Director director;
    // Set while a fade curtain fades in; switches asked meanwhile are dropped.
    bool changingscene = false;
    std::shared_ptr<Loader> loader;
    // Set once the stored profile was read; only then does quitting save it.
    bool profileLoaded = false;
    // Writes the saves off the frame once the start-up has started its worker.
    engine::BackgroundWriter saves;
    // Documents files this run may write over: read by it, found missing, or written by it.
    std::set<std::string> writableDocuments;
    // From the command line: the battle to open after loading, and the computer playing side 1.
    std::optional<std::string> startMap;
    bool autoplay = false;
    // --record and --replay: this run's battles written to files, or one recorded battle replayed.
    BattleRecording recording;
    using BattleOutcome = game::BattleOutcome;
    std::optional<BattleOutcome> battleOutcome;
    // A battle of this run has been won or lost.
    bool battleDecided() const { return battleOutcome && battleOutcome->result != "undecided"; }
    Rules rules;
    LoginObj login_obj;
    SettingsObj settings_obj;
    SettingFlags settingFlags; // from the command line; they win over settings_obj
    ResourceHooks resourceHooks;
    // The GUI kit's top bar parts and open shop or energy window.
    GuiState gui;
    // Clock time in whole seconds; tests replace it.
    std::function<double()> clockSeconds = wallClockSeconds;
    XmlParser xml; // built before the language object, which reads through it
    Language language;
    // Built by newSFX; the audio outlives the sound object that plays on it.
    std::unique_ptr<engine::Audio> audio;
    std::unique_ptr<SFX> sfx;

    // Screen overlays: the loading window, the hint bar (ombrelHints), the message stack and
    // the debug panel (profiling, only with options_debug).
    std::unique_ptr<LoadingWindow> loading;
    std::unique_ptr<HintBar> hints;
    std::unique_ptr<MessageStack> messages;
    std::unique_ptr<DebugOverlay> profiling;

    // Media: decoded files, animation, the asset table, the art registry, the tint cache.
    OmbrelText ombrelText;
    engine::ImageFiles imageFiles;
    engine::SpriteAnimator sprites;
    Ombrel ombrel;
    GameArt game_art;
    std::uint64_t tintCacheMaxBytes = 256ull << 20; // tinted copies beyond it: least recently used go
    // Callbacks run only from http.poll(), so they never see a half-destroyed App.
    engine::HttpDownloader http;
    // The particle-emitter loader (emitter files in the resources folder); built at start-up,
    // it advances its emitters every frame.
    std::unique_ptr<engine::EmitterLoader> particles;
    // The 2D physics world, built at start-up and stepped by the battle's frame loop while the
    // battle runs; bodies go with the display objects that follow them.
    std::unique_ptr<engine::PhysicsWorld> physics;
    // Unit types made since start (written to "utextures.txt" with the cheats option).
    std::set<std::string> unitTypesSeen;

    // Online: the realtime service's name server and the game's application id (settings, never
    // logged; `--relay` sets the address; the version given is options.optionsVersion), the client
    // the lobby makes, and the one 100 ms timer that services whichever client is current
    // (startClientService).
    engine::RealtimeSettings relay;
    std::unique_ptr<engine::RealtimeClient> client;
    engine::TimerId clientServiceTimer = 0;
    // The lobby's name for this run, the room's copied properties and the actors' statuses.
    OnlineSession online;

    // Background work (tinted copies written as files, pictures decoded ahead); its follow-ups run
    // in the frame's media step. Declared last, so its jobs finish before the rest goes.
    engine::Worker worker;
};

} // namespace game
