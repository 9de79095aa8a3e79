/*
 * Fills the screen registry, pairing each module name with the factory that builds that screen.
 * The battle alone goes through an adapter here, because screenGame::create takes other arguments
 * and returns the battle itself. The adapter wraps the battle in a ScreenObj and forwards the
 * clean-up to it.
 */
#include "game/screens/Screens.h"

#include "game/battle/screenGame.h"
#include "game/screens/armory/screenArmory.h"
#include "game/screens/barrack/screenBarrack.h"
#include "game/screens/domain/screenDomain.h"
#include "game/screens/headquarters/screenHQ.h"
#include "game/screens/lobby/screenLobby.h"
#include "game/screens/map/screenMap.h"
#include "game/screens/menu/screenMenu.h"
#include "game/screens/scene/screenScene.h"
#include "game/screens/story/screenStory.h"
#include "game/shell/App.h"

namespace game {

namespace {

// The battle screen inside the switcher's screen object, which carries what the caption shows.
std::shared_ptr<ScreenObj> newScreenGame(App& app, const ScreenParams* params)
{
    // Without params, create receives null instead of these defaults, so it can tell the two cases
    // apart.
    GameParams gameParams;
    if (params) {
        gameParams.map_name = params->map_name;
        gameParams.player_gid = params->player_gid;
        gameParams.multiplayer = params->multiplayer;
    }
    auto screen = std::make_shared<ScreenObj>();
    auto battle =
        screenGame::create(app, *app.runtime, params ? &gameParams : nullptr, app.options.options_editor);
    screen->insert(battle);
    screen->name = battle->name;
    screen->ai = battle->ai;
    screen->ai_skills_level = battle->ai_skills_level;
    std::weak_ptr<screenGame> weak = battle;
    // The closure lives in the screen object and holds the battle weakly, so it neither keeps the
    // battle alive nor touches one already gone.
    screen->removeAll = [weak] {
        if (auto b = weak.lock()) {
            b->removeAll();
            // From here on replayReceivedSend refuses events for this battle, even if the object
            // still exists.
            b->dead = true;
        }
    };
    return screen;
}

} // namespace

// The strings are lookup keys: renaming one here means renaming it wherever that screen is asked
// for.
void registerScreens(App& app)
{
    app.screens.add("src.screenMenu", newScreenMenu);
    app.screens.add("src.screenMap", newScreenMap);
    app.screens.add("src.screenDomain", newScreenDomain);
    app.screens.add("src.screenGame", newScreenGame);
    app.screens.add("src.screenStory", newScreenStory);
    app.screens.add("src.screenScene", newScreenScene);
    app.screens.add("src.screenArmory", newScreenArmory);
    app.screens.add("src.screenBarrack", newScreenBarrack);
    app.screens.add("src.screenHQ", newScreenHQ);
    app.screens.add("src.screenLobby", newScreenLobby);
}

} // namespace game
