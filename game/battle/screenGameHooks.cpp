/*
 * Fills the battle's hooks with functions that reach the shell, squads, tinted art, input and
 * online play, so screenGame can call on those parts without knowing them. installBattleHooks is
 * called from build once the battle's mode, map name and side are set, but before its side records
 * and sub-layers exist; the installers here therefore store functions that look such state up when
 * called. Those functions sit in the battle's own hooks member and hold the battle by plain
 * reference: a shared handle there would keep it alive for ever.
 */
#include "game/battle/screenGameHooks.h"

#include "engine/runtime/Runtime.h"
#include "game/battle/editor/MapEditor.h"
#include "game/battle/end/EndGame.h"
#include "game/battle/gfx/ArtAhead.h"
#include "game/battle/help/HelpWindow.h"
#include "game/battle/hives/Hive.h"
#include "game/battle/hud/BattleHud.h"
#include "game/battle/play/BattleCommands.h"
#include "game/battle/play/BattleInput.h"
#include "game/battle/play/FrameLoop.h"
#include "game/battle/play/PlayerCommands.h"
#include "game/battle/play/SendCommand.h"
#include "game/battle/play/UnitDecision.h"
#include "game/battle/props/BattleScenery.h"
#include "game/battle/replay/BattleRecording.h"
#include "game/battle/screenGame.h"
#include "game/battle/spells/BattleSpells.h"
#include "game/battle/squads/SideTypes.h"
#include "game/battle/squads/Squad.h"
#include "game/lib/ombrelHelper.h"
#include "game/online/DesyncCheck.h"
#include "game/online/Lockstep.h"
#include "game/shell/App.h"
#include "game/shell/TintCache.h"
#include "game/shell/gui/Inject.h"
#include "game/shell/gui/TopBar.h"
#include "game/shell/startup/Startup.h"

namespace game {

namespace {

// These functions hold the App by reference, so it must outlive the battle's hooks. The loading
// ones also work when the App has no loading window.
void installShellHooks(screenGame& battle, App& app)
{
    BattleHooks& hooks = battle.hooks;
    hooks.get_txt = [&app](const std::string& key) { return get_txt(app.language, key); };
    hooks.show_msg = [&app](const std::string& text) { show_msg(app, text); };
    hooks.playSound = [&app](const std::string& id) { sound_play(app, id); };
    hooks.playMusic = [&app](const std::string& track) { music_play(app, track); };

    hooks.showLoading = [&app](double timeoutMs, double fadeInMs) {
        if (app.loading) app.loading->show_loading(timeoutMs, fadeInMs);
    };
    hooks.loadingAlpha = [&app] {
        const auto* window = app.loading ? app.loading->shown() : nullptr;
        // With no window shown the answer is 1, fully shown, so runLoadingFrame goes on instead of
        // waiting for a fade that will not come.
        return window ? window->alpha : 1.0;
    };
    hooks.setLoadingText = [&app](const std::string& text) {
        if (app.loading) app.loading->setText(text);
    };
    hooks.closeLoading = [&app](std::function<void()> onClosed) {
        // The callback is what starts the battle (see finishLoading), so without a window it has
        // to be called here, or the battle would stay paused.
        if (app.loading)
            app.loading->hide_loading(std::move(onClosed));
        else if (onClosed)
            onClosed();
    };
}

// Tells whether the squad still depends on the node as its hive, its target or a step of its path.
// A hive with an empty utype does not count, and neither does a path step flagged as a point.
bool namesNode(const Squad& squad, const std::string& id)
{
    if ((squad.hive && squad.hive->_id == id && !squad.hive->utype.empty()) ||
        (squad.tar && squad.tar->_id == id))
        return true;
    for (const PathStep& step : squad.path)
        if (!step.point && step.id == id) return true;
    return false;
}

void installSquadHooks(screenGame& battle)
{
    BattleHooks& hooks = battle.hooks;
    hooks.placeStartingSquad = [&battle](BattleNode& node, const MapUnit& record, double size) {
        // The node must already be in the battle's node list, since nodePtr gives null for one
        // that is not.
        Squad& squad = battle.addUnit(battle.nodePtr(node), record.utype, size, record.gid);
        if (Hive* hive = screenGame::asHive(&node)) {
            // On a hive the starting squad also takes ownership, and the hive gets a barrier from
            // the skill of the squad's side; on other nodes the squad just stands.
            hive->captureByUnit(squad);
            hive->addBarrier(battle.getSkill(record.gid, "barrier_home"));
        }
    };
    // Frees the squads from a node by id. A squad flying from hive 5 to node 12 when 12 is
    // forgotten loses its path and target, keeps hive 5 and goes to "landing"; one that is not
    // flying goes to "idle".
    hooks.forgetNode = [&battle](const std::string& id) {
        for (const auto& squad : battle.units) {
            if (squad->dead || !namesNode(*squad, id)) continue;
            squad->path.clear();
            squad->setTar(nullptr);
            if (squad->hive && squad->hive->_id == id) squad->hive.reset();
            squad->setAct(squad->act == "fly" ? "landing" : "idle");
        }
    };
    hooks.isDeadSquad = [](const engine::DisplayObject& child) {
        const auto* view = dynamic_cast<const SquadView*>(&child);
        // Children of the squads layer that are not squad views are never reported dead, so
        // clearGameStage leaves them in place.
        if (!view) return false;
        const auto squad = view->squad.lock();
        // The view holds its squad weakly; a squad that no longer exists counts as dead, so its
        // view does not linger.
        return !squad || squad->dead;
    };
    // The views come out first because they are reached through the squads, whose handles the
    // clear drops. As it empties the list, this must not run while a UnitScan is alive.
    hooks.removeSquadsAndMovers = [&battle] {
        for (const auto& squad : battle.units)
            if (squad->view) squad->view->removeSelf();
        battle.units.clear();
    };
    hooks.transitionBlink = [&battle](engine::DisplayObject& object) {
        transitionBlink(battle.runtime(), object.shared_from_this());
    };
}

// Tinted copies of a side's art, made in the loading queue so that play only reads them: the
// sheet of every type the side's squads can take (coloured types only; the others are drawn as
// they are), its flag, its hive pictures and stuff sheet.
void installTintHooks(screenGame& battle, App& app)
{
    battle.hooks.tintSideUnits = [&app, &battle](int side, const GamePlayer& record) {
        for (const std::string& type : sideUnitTypes(battle, side)) {
            // A type without a stats row is skipped like an uncoloured one.
            const UnitStats* row = findUnitStats(app.rules, type);
            if (row && row->coloring)
                createAtlasShader(app, bodySheet(app, type, row->itype), record.hue, record.saturation);
        }
        // The flag is prepared with zero hue and saturation, not with the side's colour values.
        createImageShader(app, "image/flags/" + record.flag + ".png", 0, 0);
    };
    // The side number is not needed: all of the colouring comes from the record.
    battle.hooks.tintSideHives = [&app](int, const GamePlayer& record) {
        createAtlasShader(app, "stuff4", record.hue, record.saturation);
        for (const char* path : {"image/hive_top_2x.png", "image/ico/superarmor.png", "image/hive_top_1x.png",
                                 "image/hive_bot_2.png", "image/hive_bot_3.png", "image/hive_bot_4.png",
                                 "image/hive_top_5y1.png", "image/hive_top_5y2.png", "image/hive_top_5y3.png",
                                 "image/hive_top_5y4.png"})
            createImageShader(app, path, record.hue, record.saturation);
    };
}

// The player's input, the frame loop and the computer sides' decision.
void installPlayHooks(screenGame& battle)
{
    BattleHooks& hooks = battle.hooks;
    hooks.addKeyboard = [](screenGame& b) { installBattleKeyboard(b); };
    hooks.addWorldInput = [](screenGame& b) { installBattleInput(b); };
    hooks.frameLoop = [](screenGame& b, double dt) { runBattleFrames(b, dt); };
    hooks.unitDecision = [&battle](Squad& squad) { return decideUnit(battle, squad); };
    hooks.endGame = [&battle](bool win) { endBattle(battle, win); };
    // The kinds are registered by name, and this has to happen before installRecording, which
    // schedules recorded commands against them.
    addCommandKind(battle, "send", applySend);
    addCommandKind(battle, "leave", applyLeave);
    addPlayerCommandKinds(battle);
}

// The pointer navigation over the battle's buttons, and the top bar on the HUD layer (its energy
// regeneration lasts as long as the HUD layer, after the counters are hidden).
void installGuiHooks(screenGame& battle)
{
    BattleHooks& hooks = battle.hooks;
    // Passes a shared handle of the battle, which exists because create makes the object through
    // make_shared before build runs.
    hooks.inject = [](screenGame& b) { inject(b.app(), b.shared_from_this(), b.buttons); };
    hooks.showTopBar = [&battle] { showTopBar(battle.app(), *battle.facemc, battle.buttons); };
    hooks.hideTopBar = [&battle] { hideTopBar(battle.app()); };
}

} // namespace

// Reads battle.multiplayer below, so build must have set it before this call; an offline battle
// gets no desync check.
void installBattleHooks(screenGame& battle)
{
    installShellHooks(battle, battle.app());
    installSquadHooks(battle);
    installTintHooks(battle, battle.app());
    installArtAhead(battle);
    installPlayHooks(battle);
    installGuiHooks(battle);
    installSpellHooks(battle);
    installHudHooks(battle);
    installHelpHooks(battle);
    installSceneryHooks(battle);
    installEditorHooks(battle);
    battle.hooks.connectOnline = connectOnline;
    battle.hooks.disconnectOnline = disconnectOnline;
    // Last: a replay schedules its commands once every kind has its applier.
    if (battle.multiplayer) installDesyncCheck(battle);
    installRecording(battle);
}

} // namespace game
