/*
 * Turns a request for a screen into a filled ScreenParams plus a module name, and hands both to
 * the director. Most requests go through fadeTo, which wraps changeScene in an action that
 * show_fade_gfx runs once the curtain is opaque, so the work inside that action happens many
 * frames after the call. Requests made while a curtain is still fading in are dropped there,
 * together with their params and callbacks. Battles take their own path: map checks, then art
 * requests, then the rules' rows, then the switch.
 */
#include "game/shell/director/Navigation.h"

#include "engine/Log.h"
#include "game/lib/MapName.h"
#include "game/lib/ombrelLang.h"
#include "game/shell/App.h"
#include "game/shell/TintCache.h"
#include "game/shell/director/FadeCurtain.h"
#include "game/shell/profile/Saves.h"
#include "game/shell/startup/Startup.h"

namespace game {

namespace {

// The curtain waits while art downloads are in flight, showing how many of the batch ended.
WaitState artDownloads(const App& app)
{
    // Polled again on each frame the opaque curtain holds, so the counts it shows follow the
    // downloads.
    const CheckedSprites c = app.ombrel.checkedSprites();
    return {c.loading, c.done, c.total};
}

void playMenuTrack(App& app)
{
    music_play(app, kMenuTrack);
}

// Switches behind the curtain; the params live until the switch.
void fadeTo(App& app, const std::string& module, ScreenParams params, std::function<void()> after = {},
            std::function<WaitState()> wait = {})
{
    // The action owns the params by move and passes only their address on. A screen's constructor
    // runs inside changeScene and has to copy whatever it wants to keep.
    show_fade_gfx(
        app,
        [&app, module, params = std::move(params), after = std::move(after)] {
            // The result is not looked at: `after` runs even when the module is unknown and the
            // old screen stays.
            app.director.changeScene(app, &params, module);
            if (after) after();
        },
        std::move(wait));
}

// Requests the art of a domain's light and heavy commanders; an id the rules don't know requests
// nothing.
void checkUnitSheetsOfDomain(App& app, const std::string& domainId)
{
    if (const Domain* d = findDomain(app.rules, domainId)) {
        checkSprite(app, d->light);
        checkSprite(app, d->heavy);
    }
}

// The player's colours and commanders go into the rows of the profile's side for the battle;
// every other row has the rules' own colours back, so no side keeps a colour of an earlier battle.
// Online nothing of the profile goes in: the room's set-up gives every side (the same on every
// game), and the commanders stay the rules' own.
void applyPlayerSide(App& app, bool multiplayer)
{
    // Leaving here for a gid outside the table keeps the indexing below in range, and leaves the
    // rules exactly as they were.
    const LoginObj& p = app.login_obj;
    if (p.gid < 0 || p.gid >= static_cast<int>(app.rules.gid_stats.size())) return;
    Rules defaults;
    // The shorter of the two tables sets the limit, since the rules in use may hold a different
    // number of rows than freshly built ones.
    for (std::size_t i = 0; i < app.rules.gid_stats.size() && i < defaults.gid_stats.size(); ++i) {
        app.rules.gid_stats[i].hue = defaults.gid_stats[i].hue;
        app.rules.gid_stats[i].saturation = defaults.gid_stats[i].saturation;
    }
    auto& prms = app.rules.game_prms[p.gid];
    // Online every side looks as the room's set-up says, the same on every game.
    if (multiplayer) {
        // The whole row is replaced, dropping a light or heavy an offline battle wrote earlier.
        // The colours were already reset by the loop above.
        prms = defaults.game_prms[p.gid];
        return;
    }
    // Must follow the reset loop, which would otherwise put the default colours back over the
    // profile's.
    GidStats& side = app.rules.gid_stats[static_cast<std::size_t>(p.gid)];
    side.hue = p.hue;
    side.saturation = p.saturate;
    prms["light"] = p.light;
    // Without the erase, a heavy commander from an earlier battle would remain in the row after
    // the profile has none.
    if (p.heavy)
        prms["heavy"] = *p.heavy;
    else
        prms.erase("heavy");
}

} // namespace

// The track starts inside the curtain's action, after the switch, so a dropped request leaves the
// music alone.
void show_menu(App& app, std::optional<bool> options)
{
    ScreenParams params;
    params.options = options;
    fadeTo(app, "src.screenMenu", std::move(params), [&app] { playMenuTrack(app); });
}

void show_map(App& app)
{
    fadeTo(app, "src.screenMap", {}, [&app] { playMenuTrack(app); });
}

void show_domain(App& app, std::optional<std::string> domain)
{
    // Started at once rather than behind the curtain, so it plays even if the fade below is
    // dropped.
    playMenuTrack(app);
    ScreenParams params;
    params.domain = std::move(domain);
    const ScreenObj* current = app.director.getCurrHandler();
    // On the direct path the local params are enough, because changeScene builds the screen before
    // it returns.
    if (current && current->name == "map")
        app.director.changeScene(app, &params, "src.screenDomain");
    else
        fadeTo(app, "src.screenDomain", std::move(params));
}

void show_game(App& app, std::optional<std::string> map_name, std::optional<int> player_gid,
               std::optional<bool> multiplayer)
{
    // Both map checks come before any art request or curtain, so a refused battle leaves the
    // current screen in place. With no map name both are skipped.
    if (map_name && !mapFileExists(app.documentsDir, app.resourcesDir, *map_name)) {
        engine::log("show_game: no map " + *map_name +
                    " in the documents or the resources folder, the battle is not opened");
        return;
    }
    if (map_name && refuseUnreadableMap(app, *map_name)) return;
    // Requested before the curtain goes up, so that artDownloads already finds them in flight when
    // it is first asked. The map's own domain, when its document names one, is added below.
    checkUnitSheetsOfDomain(app, app.login_obj.domain);
    checkSprite(app, app.login_obj.light);
    if (app.login_obj.heavy) checkSprite(app, *app.login_obj.heavy);
    if (map_name)
        if (auto doc = loadMapObj(app, *map_name);
            doc && doc->contains("domain") && (*doc)["domain"].is_string())
            checkUnitSheetsOfDomain(app, (*doc)["domain"].get<std::string>());

    ScreenParams params;
    // Moved only now, because the checks and the document load above still read the name.
    params.map_name = std::move(map_name);
    params.player_gid = player_gid;
    params.multiplayer = multiplayer;
    // Calls the curtain directly because the player's side has to be written into the rules before
    // changeScene builds the battle screen. Inside the action, a dropped request changes no rules
    // either.
    show_fade_gfx(
        app,
        [&app, params = std::move(params)] {
            applyPlayerSide(app, params.multiplayer.value_or(false));
            app.director.changeScene(app, &params, "src.screenGame");
        },
        [&app] { return artDownloads(app); });
}

// The log line and the toast appear only on failure; a readable map returns false without a trace.
bool refuseUnreadableMap(App& app, const std::string& map_name)
{
    if (loadMapObj(app, map_name, true)) return false;
    engine::log("show_game: " + map_name + " cannot be read, the battle is not opened");
    show_msg(app, get_txt(app.language, "mission_map_missing"));
    return true;
}

void show_lobby(App& app)
{
    fadeTo(app, "src.screenLobby", {});
}

void show_armory(App& app)
{
    // These requests precede the fade for the same reason as in show_game: the wait passed below
    // holds the switch until they are no longer loading.
    for (const char* sheet : {"l5", "cyclope100", "cyclope140"}) checkSprite(app, sheet);
    fadeTo(app, "src.screenArmory", {}, {}, [&app] { return artDownloads(app); });
}

void show_barrack(App& app, std::optional<std::string> commander)
{
    ScreenParams params;
    params.commander = std::move(commander);
    fadeTo(app, "src.screenBarrack", std::move(params));
}

void show_hq(App& app, std::optional<std::string> commander)
{
    ScreenParams params;
    params.commander = std::move(commander);
    fadeTo(app, "src.screenHQ", std::move(params));
}

void show_intro(App& app, const std::string& domain)
{
    ScreenParams params;
    params.domain = domain;
    const Domain* d = findDomain(app.rules, domain);
    // The first mission gives the name: maps starting with 12 yield "map12". An unknown domain or
    // an empty list yields an empty string and takes the else branch.
    const std::string map = d && !d->maps.empty() ? "map" + std::to_string(d->maps.front()) : "";
    if (!map.empty() && loadMapObj(app, map)) {
        // Three screens are chained through `act`: the domain's intro, then the first map's story,
        // then the battle. The lambdas copy the map name since they run long after this function
        // has returned.
        params.act = [&app, map] {
            ScreenParams story;
            story.map_name = map;
            // Only the map is given, so multiplayer is absent and applyPlayerSide treats the
            // battle as offline.
            story.act = [&app, map] { show_game(app, map); };
            fadeTo(app, "src.screenStory", std::move(story));
        };
    } else {
        // A domain with no missions, or whose first mission's map cannot be opened (no battle
        // would follow its story), plays its intro and then opens its screen.
        params.act = [&app, domain] { show_domain(app, domain); };
    }
    fadeTo(app, "src.screenStory", std::move(params));
}

// Shares the module "src.screenStory" with show_intro, show_new_commander and show_story_id; what
// differs is the field filled in: map_name here, domain, commander or story_id there.
void show_story(App& app, const std::string& map_name, std::function<void()> act)
{
    ScreenParams params;
    params.map_name = map_name;
    params.act = std::move(act);
    fadeTo(app, "src.screenStory", std::move(params));
}

void show_new_commander(App& app, const std::string& commander, std::function<void()> act)
{
    ScreenParams params;
    params.commander = commander;
    params.act = std::move(act);
    fadeTo(app, "src.screenStory", std::move(params));
}

void show_story_id(App& app, const std::string& story_id, std::function<void()> act)
{
    ScreenParams params;
    params.story_id = story_id;
    params.act = std::move(act);
    fadeTo(app, "src.screenStory", std::move(params));
}

void show_scene(App& app, const std::string& image_name, const std::string& image_ext,
                const std::string& utype, const std::string& sid)
{
    ScreenParams params;
    params.image_name = image_name;
    params.image_ext = image_ext;
    params.utype = utype;
    params.sid = sid;
    fadeTo(app, "src.screenScene", std::move(params));
}

} // namespace game
