/*
 * Assembles a battle screen and brings it to its first running frame. create makes the shared
 * object and build fills it in a fixed order: settings and seed, hooks, side records, HUD
 * counters, world layers, the map. The slower work waits in a queue that a frame listener drains
 * one step at a time; once it is empty, finishLoading has the frame loop registered and the pause
 * lifted. Other parts of the battle are reached mostly through hooks, each tested before use, so
 * an uninstalled one just skips its step. removeAll sets dead, which the listeners check before
 * they touch the battle.
 */
#include "game/battle/screenGame.h"

#include "engine/Log.h"
#include "engine/display/Text.h"
#include "engine/media/Effects.h"
#include "engine/runtime/Runtime.h"
#include "game/battle/gfx/BattleLooks.h"
#include "game/battle/screenGameHooks.h"
#include "game/battle/squads/SideTypes.h"
#include "game/lib/NumberText.h"
#include "game/lib/SideColour.h"
#include "game/online/RoomSetup.h"
#include "game/shell/App.h"
#include "game/shell/profile/Profile.h"

#include <cmath>

namespace game {

namespace {

// Takes the last child each time, so no removal shifts the children still to go.
void emptyGroup(engine::Group& group)
{
    while (group.numChildren() > 0) group.removeAt(group.numChildren() - 1);
}

std::string mapNameFrom(const GameParams* params)
{
    // A missing name falls back silently, while a name that isMapName refuses is logged first.
    if (!params || !params->map_name) return "map37";
    if (isMapName(*params->map_name)) return *params->map_name;
    engine::log("screenGame: not a map name: " + *params->map_name + ", playing map37");
    return "map37";
}

// The result can index game_players, which build relies on for autoplay: an absent side gives 1,
// side 0 is kept, and side 9 gives 1 with a log line.
int playerSideFrom(const GameParams* params)
{
    if (!params || !params->player_gid) return 1;
    if (isBattleSide(*params->player_gid)) return *params->player_gid;
    engine::log("screenGame: side " + std::to_string(*params->player_gid) + " out of 0..8, playing side 1");
    return 1;
}

} // namespace

screenGame::screenGame(App& app, engine::Runtime& runtime, bool editorMode)
    : editor(editorMode), app_(app), runtime_(runtime)
{
}

std::shared_ptr<screenGame> screenGame::create(App& app, engine::Runtime& runtime, const GameParams* params,
                                               bool editor)
{
    // The object must already be owned by a shared_ptr when build runs, because startLoading calls
    // shared_from_this; the constructor could not do this work.
    auto battle = std::make_shared<screenGame>(app, runtime, editor);
    battle->build(params);
    return battle;
}

void screenGame::build(const GameParams* params)
{
    multiplayer = params && params->multiplayer.value_or(false);
    ai = !multiplayer;
    // The seed is kept in the field even when it was drawn here, so the same stream of battle
    // draws can be started again from it.
    seed = params && params->seed ? *params->seed : app_.random.nextU64();
    random.reseed(seed);
    // Offline, 0 wins turns the beginners' restraint on, 1 to 3 wins set neither flag, and 4 or
    // more allow upgrades.
    const int wins = login_obj_get_wins_total(app_);
    ai_retard = !multiplayer && wins < 1;
    // Online every game must build the same battle: nothing of it follows the local profile's wins.
    upgradesAllowed = !multiplayer && wins >= 4;
    gamemc = add<engine::Group>();
    facemc = add<engine::Group>();
    map_name = mapNameFrom(params);
    player_gid = playerSideFrom(params);

    // The hooks only register their seams here; each is called at its place below.
    installBattleHooks(*this);

    // The records must exist before makeHudCounters, which takes the player's colour from them,
    // and before the loading steps that hand them to the tint hooks.
    game_players = makeGamePlayers(app_, ai, player_gid, multiplayer);
    if (multiplayer) applyRoomSetup(*this);
    // An autoplayed battle: the player's side decides like the computer sides, and the beginners'
    // restraint (which measures every side against the player's) is off.
    if (app_.autoplay && ai) {
        game_players[static_cast<std::size_t>(player_gid)].ai = true;
        ai_retard = false;
    }
    makeHudCounters();
    makeLayers();
    if (hooks.addSpells) hooks.addSpells(*this);
    placeWorldLayer();
    loadMapObj();
    // A battle opens at the zoom option's view (a view saved by the editor is the editor's), on
    // the player's starting hives once they stand.
    if (!editor) {
        addGroundBeyondEdges(*this);
        showStartView(*this);
    }

    if (hooks.makeEditor) hooks.makeEditor(*this);
    if (hooks.addOptions) hooks.addOptions(*this);
    if (hooks.addKeyboard) hooks.addKeyboard(*this);
    if (hooks.connectOnline) hooks.connectOnline(*this);
    // Only queues the work: the steps run on later frames, so loadMapData has not run yet when
    // inject is called below.
    startLoading();
    if (hooks.inject) hooks.inject(*this);
}

double screenGame::getSkill(int side, const std::string& skill) const
{
    return game::getSkill(game_players, side, skill);
}

// Side 3 with cid 5 takes row 5; without a cid, or with one outside the table, it takes row 3. A
// side that has no row of its own takes row 0. The table needs at least one row, or at() throws.
const GidStats& screenGame::colourRow(int side) const
{
    const auto& rows = app_.rules.gid_stats;
    if (isBattleSide(side)) {
        const std::optional<int> cid = game_players[static_cast<std::size_t>(side)].cid;
        if (cid && *cid >= 0 && *cid < static_cast<int>(rows.size()))
            return rows[static_cast<std::size_t>(*cid)];
    }
    return rows.at(side >= 0 && side < static_cast<int>(rows.size()) ? static_cast<std::size_t>(side) : 0);
}

engine::Color screenGame::sideColourOf(int side) const
{
    const GidStats& row = colourRow(side);
    return sideColour(row.hue, row.saturation);
}

void screenGame::makeHudCounters()
{
    const double sg = app_.scaleGraphics;
    const double H = runtime_.height();
    const engine::Color side = sideColourOf(player_gid);
    // Builds one counter. The white blurred icon goes in first and so lies beneath the
    // side-coloured one as a glow; the text starts from the icon's right edge, which keeps the gap
    // equal for icons of different widths.
    const auto row = [&](const char* name, double y, std::shared_ptr<engine::Group>& ico,
                         std::shared_ptr<engine::Group>& txt) {
        ico = facemc->add<engine::Group>();
        ico->x = 12 * sg;
        ico->y = y;
        ico->insert(makeHudIcon(app_, name, {1, 1, 1, 1}, sg / 2, engine::makeEffect("filter.blur")));
        ico->insert(makeHudIcon(app_, name, side, sg / 2));
        txt = makeOutlinedText("xxx", 12 * sg);
        // Anchored at the left, the text grows to the right as its number gets longer and does not
        // spread over the icon.
        for (const auto& copy : txt->children()) copy->anchorX = 0;
        txt->x = ico->x + ico->localBounds().xMax + 10 * sg;
        txt->y = y;
        facemc->insert(txt);
    };
    row("squads", H / 2 - 20 * sg, squadsico, squadstxt);
    row("population", H / 2, populationico, populationtxt);
    row("hives", H / 2 + 20 * sg, hivesico, hivestxt);
}

void screenGame::makeLayers()
{
    // Insertion order is drawing order, so a later layer covers the earlier ones; restackLayers
    // has to list its layers in this same order.
    background = makePicture(app_, "maps/" + map_name + ".png");
    gamemc->insert(background);
    propsLayer = gamemc->add<engine::Group>();
    rainLayer = gamemc->add<engine::Group>();
    overlayLayer = gamemc->add<engine::Group>();
    front = makePicture(app_, "maps/" + map_name + "_front.png");
    gamemc->insert(front);
    for (auto* picture : {background.get(), front.get()}) {
        picture->x = kWorldWidth / 2;
        picture->y = kWorldHeight / 2;
    }
    fogLayer = gamemc->add<engine::Group>();
    markersLayer = gamemc->add<engine::Group>();
    gfxLower = gfxGroup::make(app_, gamemc.get());
    nodesLayer = gamemc->add<engine::Group>();
    previewLayer = gamemc->add<engine::Group>();
    squadsLayer = gamemc->add<engine::Group>();
    gfxmc = gfxGroup::make(app_, gamemc.get());
    ambientLayer = gamemc->add<engine::Group>();
}

void screenGame::restackLayers()
{
    // Each toFront lifts its layer above all others, so the listed layers end in list order with
    // background and propsLayer below them. The parent test passes over a layer taken out of
    // gamemc, as removeAll does with gfxmc.
    for (const auto& layer : std::vector<std::shared_ptr<engine::DisplayObject>>{
             rainLayer, overlayLayer, front, fogLayer, markersLayer, gfxLower, nodesLayer, previewLayer,
             squadsLayer, gfxmc, ambientLayer})
        if (layer->parent() == gamemc.get()) gamemc->toFront(layer.get());
}

// Scaled by gameScale and centred horizontally, at the top.
void screenGame::placeWorldLayer()
{
    // With a view 1024 wide, scale 0.5 gives x = 0, and scale 1 gives x = -512, which cuts an
    // equal strip off both sides.
    const double scale = app_.gameScale;
    gamemc->xScale = gamemc->yScale = scale;
    gamemc->x = (runtime_.width() - kWorldWidth * scale) / 2;
    gamemc->y = 0;
}

std::string screenGame::getFreeId()
{
    while (nodeMap.count(std::to_string(nextFreeId_))) ++nextFreeId_;
    // The id is not reserved: with nodes 1 and 2 present this returns 3, and 3 again on each call
    // until a node is listed in nodeMap under it.
    return std::to_string(nextFreeId_);
}

void screenGame::clearGameStage()
{
    for (auto* layer :
         {rainLayer.get(), overlayLayer.get(), fogLayer.get(), static_cast<engine::Group*>(gfxLower.get()),
          static_cast<engine::Group*>(gfxmc.get())})
        emptyGroup(*layer);
    restackLayers();
    pathGraf.purge();
    pathGraf.clear();
    if (!hooks.isDeadSquad) return;
    // Runs from the last child down, so a removal does not shift the children still to be looked
    // at.
    for (std::size_t i = squadsLayer->numChildren(); i-- > 0;)
        if (hooks.isDeadSquad(*squadsLayer->child(i))) squadsLayer->removeAt(i);
}

void screenGame::removeAll()
{
    if (hooks.removeSquadsAndMovers) hooks.removeSquadsAndMovers();
    if (hooks.clearScenery) hooks.clearScenery();
    if (hooks.disconnectOnline) hooks.disconnectOnline(*this);
    gfxmc->removeSelf();
    // Also stops a callback that is no runtime listener, such as the start function waiting for
    // the loading window to close.
    dead = true;
    for (engine::ListenerId id : listeners_) runtime_.removeListener(id);
    listeners_.clear();
}

// Loading queue: one step per frame once the loading window is fully shown.
void screenGame::startLoading()
{
    loading_ = {
        [this] { pause = true; },
        // Every side the map starts with, up to all eight (no other can own a squad or a hive);
        // no map starts neutral squads.
        [this] {
            for (int side : sidesOnMap(*this))
                if (hooks.tintSideUnits && side >= 1) hooks.tintSideUnits(side, game_players[side]);
        },
        [this] {
            // Side 0 is tinted here, unlike in the squad step, since hives can be neutral.
            for (int side : sidesOnMap(*this))
                if (hooks.tintSideHives) hooks.tintSideHives(side, game_players[side]);
        },
        [this] {
            loadMapData();
            if (!editor) showStartView(*this);
            if (hooks.prepareArt) hooks.prepareArt();
        },
        [this] {
            if (hooks.addWorldInput) hooks.addWorldInput(*this);
        },
        [this] {
            // The track comes from the App's source: a draw from the battle's own would shift
            // every later battle draw.
            const long long n = app_.random.range(2, 6);
            if (hooks.playMusic) hooks.playMusic("Ombrel Games " + std::to_string(n) + " master");
        },
    };
    loadingTotal_ = loading_.size() + 1;
    loadingStart_ = runtime_.systemTimer();
    if (hooks.showLoading) hooks.showLoading(19000, 1);
    // A weak handle lets the battle be destroyed while the listener is still registered.
    std::weak_ptr<screenGame> self = std::static_pointer_cast<screenGame>(shared_from_this());
    // The id is known only once addFrameListener has returned, so the listener reads it through
    // shared storage in order to remove itself.
    auto id = std::make_shared<engine::ListenerId>();
    *id = runtime_.addFrameListener([self, id, &runtime = runtime_](const engine::FrameEvent&) {
        auto battle = self.lock();
        if (!battle || battle->dead || battle->loaded_) {
            runtime.removeListener(*id);
            return;
        }
        battle->runLoadingFrame();
    });
    trackListener(*id);
}

void screenGame::runLoadingFrame()
{
    if (hooks.loadingAlpha && hooks.loadingAlpha() < 0.999999) return;
    if (loading_.empty()) {
        // The queue is done but pictures are still being prepared; the question is asked again
        // each frame until none is pending.
        if (hooks.artPending && hooks.artPending()) return;
        finishLoading();
        return;
    }
    // Moved out before the pop, which would otherwise destroy the function about to run.
    const std::function<void()> step = std::move(loading_.front());
    loading_.pop_front();
    step();
    if (dead) return;
    // The total is one more than the number of steps. With 6 steps it is 7: after the first, 5 are
    // left and (7 - 5) * 100 / 7 shows 28%; after the last it shows 100%.
    const std::size_t percent = (loadingTotal_ - loading_.size()) * 100 / loadingTotal_;
    const std::string label = hooks.get_txt ? hooks.get_txt("loading") : "loading";
    loadingText_ = label + ": " + std::to_string(percent) + "%";
    if (hooks.setLoadingText) hooks.setLoadingText(loadingText_);
}

void screenGame::finishLoading()
{
    // Set before the window closes, so the loading listener removes itself on its next call and
    // cannot finish a second time while the closing is under way.
    loaded_ = true;
    std::weak_ptr<screenGame> self = std::static_pointer_cast<screenGame>(shared_from_this());
    // May run well after this method returns, hence the weak handle and the dead check before
    // anything is registered.
    auto start = [self] {
        auto battle = self.lock();
        if (!battle || battle->dead) return;
        engine::Runtime& rt = battle->runtime_;
        if (battle->hooks.frameLoop)
            battle->trackListener(rt.addFrameListener([self](const engine::FrameEvent& e) {
                auto b = self.lock();
                if (b && !b->dead && b->hooks.frameLoop) b->hooks.frameLoop(*b, e.dt);
            }));
        // After the frame loop's listener, so the counters show the frame's own outcome.
        battle->trackListener(rt.addFrameListener([self](const engine::FrameEvent&) {
            if (auto b = self.lock(); b && !b->dead) b->refreshHudCounters();
        }));
        // Replaces the "xxx" placeholders at once instead of a frame later.
        battle->refreshHudCounters();
        if (!battle->editor) {
            // Shown only to be hidden again: the energy regeneration that comes with the bar goes
            // on without its counters.
            if (battle->hooks.showTopBar) battle->hooks.showTopBar();
            if (battle->hooks.hideTopBar) battle->hooks.hideTopBar();
        }
        battle->pause = false;
        if (battle->hooks.iniSpells) battle->hooks.iniSpells();
        const double ms = rt.systemTimer() - battle->loadingStart_;
        engine::log("gameHandler:game loaded in " + formatNumber(ms) + "ms");
    };
    if (hooks.closeLoading)
        hooks.closeLoading(start);
    else
        start();
}

} // namespace game
