#pragma once

// The seams of the battle screen: what other subsystems of the game do for it. Each is empty until
// its subsystem is installed (installBattleHooks in screenGameHooks.cpp is the one place); an empty
// seam does nothing, so the battle's world builds and runs without them.

#include <functional>
#include <memory>
#include <string>

namespace engine {
class DisplayObject;
}

namespace game {

struct BattleNode;
struct GamePlayer;
struct MapProp;
struct MapUnit;
struct Squad;
class screenGame;

// What the computer side's decision did with a squad whose idle animation ended.
enum class UnitDecision
{
    replayIdle, // conditions failed or nowhere to go: the idle animation plays again
    endStep,    // the squad's step ends at once (nothing replayed)
    decided,    // the squad was set off (act, path and target set)
};

struct BattleHooks
{
    // Squads and hives: a starting squad of the map on its node, `size` already including the
    // side's `starting_nano`; on a hive it captures it and grows the barrier.
    std::function<void(BattleNode& node, const MapUnit& record, double size)> placeStartingSquad;
    // A node left the map: squads whose hive, target or path names it stop idle where they stand.
    std::function<void(const std::string& nodeId)> forgetNode;
    // The squads layer's children that are marked dead.
    std::function<bool(const engine::DisplayObject& child)> isDeadSquad;
    // Teardown: every squad is removed (the movers go with clearScenery).
    std::function<void()> removeSquadsAndMovers;
    // The computer sides' decision for a squad whose idle animation ended; empty: replay idle.
    std::function<UnitDecision(Squad& squad)> unitDecision;
    // The commander radio: a message with a commander's face for `ms` milliseconds.
    std::function<void(const std::string& text, const std::string& face, double ms)> commanderRadioIn;
    // The keys "1" to "5": the spell of that slot (0..4) cast at a world position.
    std::function<void(int slot, double x, double y)> castSpell;
    // The full/half sending button acted (the option has already flipped).
    std::function<void()> optionSentChanged;
    // The battle's help window at a page; empty: the help button does nothing.
    std::function<void(int page)> showHelp;

    // Scenery and scripted maps (game/battle/props/, game/battle/events/).
    std::function<void(const std::shared_ptr<MapProp>& record)> addStuff;
    std::function<void(BattleNode& magnet)> addParticles;
    std::function<void(const std::string& domain)> startAmbient; // "industrial" steam, "jungle" rain
    std::function<void(const std::string& map_name)> runMapEvents;
    // One frame of an owned magnet's pull on the green particles.
    std::function<void(const BattleNode& magnet)> pullParticles;
    // Every prop, mover, ambient effect and the scripted event of the loaded map go.
    std::function<void()> clearScenery;

    // Sounds, music, messages and texts.
    std::function<void(const std::string& id)> playSound;
    std::function<void(const std::string& track)> playMusic;
    std::function<void(const std::string& text)> show_msg;
    std::function<std::string(const std::string& key)> get_txt;
    // A brightness flash of the object's fill.
    std::function<void(engine::DisplayObject& object)> transitionBlink;

    // Art tinted per side before the battle: the side's unit sheets and flag, then the side's
    // hive images and stuff sheet.
    std::function<void(int side, const GamePlayer& record)> tintSideUnits;
    std::function<void(int side, const GamePlayer& record)> tintSideHives;
    // Once the map is built: the pixels the battle will draw made in the background; the loading
    // window stays until artPending turns false.
    std::function<void()> prepareArt;
    std::function<bool()> artPending;

    // The loading window (shown while the queue runs; alpha below 1 while it fades in).
    std::function<void(double errorTimeoutMs, double fadeInMs)> showLoading;
    std::function<double()> loadingAlpha;
    std::function<void(const std::string& text)> setLoadingText;
    std::function<void(std::function<void()> onClosed)> closeLoading;

    // Construction: the spell operations and spell bar (hidden in the editor), the editor object,
    // the online event handler, and handing `buttons` to the pointer navigation.
    std::function<void(screenGame& battle)> addSpells;
    std::function<void(screenGame& battle)> makeEditor;
    // The HUD's option buttons (pause menu, zoom, lock, sending, help, restart, exit).
    std::function<void(screenGame& battle)> addOptions;
    std::function<void(screenGame& battle)> connectOnline;
    // Teardown: the realtime client's event callback is put back to one that ignores sends.
    std::function<void(screenGame& battle)> disconnectOnline;
    std::function<void(screenGame& battle)> inject;

    // Input (touch on the world layer, mouse; keyboard at construction), the frame loop, the top
    // bar, spells and the editor.
    std::function<void(screenGame& battle)> addKeyboard;
    std::function<void(screenGame& battle)> addWorldInput;
    std::function<void(screenGame& battle, double dt)> frameLoop;
    // Timed parts of other subsystems, stepped by the frame loop: movers (scenery), timed events,
    // the map's own step, spell cooldowns.
    std::function<void(double dt)> turnMovers, turnEvents, turnMapEvent, turnSpells;
    // The end of the battle (win true, loss false); the frame loop calls it at most once.
    std::function<void(bool win)> endGame;
    std::function<void()> showTopBar, hideTopBar;
    std::function<void()> iniSpells;
    std::function<void(const std::string& domain)> markEditorDomain;
};

} // namespace game
