/*
 * Holds the checks a click passes before it pays for a battle, and the story and battle that
 * follow. Each refusal tells the player why and returns true.
 */
#include "game/screens/MissionStart.h"

#include "engine/Log.h"
#include "game/lib/ombrel.h"
#include "game/lib/ombrelLang.h"
#include "game/shell/App.h"
#include "game/shell/TintCache.h"
#include "game/shell/director/Navigation.h"
#include "game/shell/startup/Startup.h"

namespace game {

bool mayPay(const App& app, const ScreenObj& screen, bool leaving)
{
    return !app.changingscene && !leaving && !screen.dead && !screen.removed();
}

bool refusedForMissingMap(App& app, const std::string& map_name)
{
    if (loadMapObj(app, map_name)) return false;
    engine::log("mission " + map_name + " refused: its map cannot be opened");
    show_msg(app, get_txt(app.language, "mission_map_missing"));
    return true;
}

bool refusedForHeavyCommander(App& app, const std::string& map_name)
{
    if (app.login_obj.heavy) return false;
    // The marker is looked for in the English story whatever app.language is; a story that cannot
    // be read counts as needing no heavy commander.
    const auto story = loadFile(app, "maps/en/" + map_name + ".txt", Folder::resources);
    if (!story || story->find("HEAVYCOMMANDER") == std::string::npos) return false;
    show_msg(app, get_txt(app.language, "heavy_infantry_commander_is_mandatory"));
    show_hq(app);
    return true;
}

void storyThenBattle(App& app, const std::string& map_name)
{
    // map_name is captured by copy, so the callback does not depend on the caller's string.
    show_story(app, map_name, [&app, map_name] { show_game(app, map_name); });
}

} // namespace game
