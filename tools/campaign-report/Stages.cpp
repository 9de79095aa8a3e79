/*
 * Walks the campaign in a single headless game and records the profile the player has on reaching
 * each mission. walkCampaign picks the next open domain, and for each of its missions takes the
 * snapshot first, then wins the battle through winOnce and lets spendGold shop. All of it acts on
 * the same App, so each snapshot carries the effects of every mission before it, and the order of
 * these steps must stay.
 */
#include "Stages.h"

#include "HeadlessGame.h"
#include "PlainPlayer.h"
#include "engine/files/AtomicFile.h"
#include "game/battle/end/EndLeave.h"
#include "game/battle/play/FrameLoop.h"
#include "game/battle/screenGame.h"
#include "game/screens/commander/CommanderShop.h"
#include "game/screens/map/DomainEntry.h"
#include "game/shell/director/Navigation.h"
#include "game/shell/profile/Saves.h"

#include <set>
#include <stdexcept>

namespace report {

namespace {

constexpr long long kOpenWithin = 2000; // frames

std::string savedProfile(game::App& app)
{
    // The save has to be waited for before the file is read, or the text could be that of an
    // earlier state.
    game::saveData(app);
    game::waitForSaves(app);
    return engine::readWholeFile(app.documentsDir / game::kSaveFile).value_or("");
}

std::string chosenCommanders(const game::App& app)
{
    const auto level = [&](const std::string& id) {
        return id + " " + std::to_string(static_cast<long long>(game::commanderLevel(app, id)));
    };
    const game::LoginObj& p = app.login_obj;
    return level(p.light) + (p.heavy ? ", " + level(*p.heavy) : "");
}

// Opens the mission's battle, wins it at once with one hive lost (2 stars), leaves it the way
// the end overlay's last tap does, and takes a granted commander in the headquarters.
void winOnce(HeadlessGame& g, const std::string& map)
{
    game::App& app = g.app;
    game::show_game(app, map);
    std::shared_ptr<game::screenGame> battle;
    // The map's name is compared as well, so that a battle of another map does not pass for the
    // one asked for.
    const bool opened = g.stepUntil(
        [&] {
            battle = g.battle();
            return battle && battle->map_name == map;
        },
        kOpenWithin);
    if (!opened) throw std::runtime_error("the battle of " + map + " did not open");
    battle->stats.hives_lost = 1;
    game::endGame(*battle, true);
    // Decided while the battle is still held, then used twice: to leave the battle, and once it is
    // gone to name the commander to take.
    const game::LeaveDecision decision = game::leaveRule(app, battle->doc.domain);
    game::leaveBattle(app, decision);
    g.stepUntil([&] { return !g.battle(); }, kOpenWithin);
    if (decision.rule == game::LeaveRule::newCommander) chooseInHeadquarters(app, decision.leader);
}

} // namespace

std::vector<Stage> walkCampaign(const std::filesystem::path& resources, std::size_t count,
                                const std::set<std::string>& wanted)
{
    ScratchFolder documents("campaign-report-walk");
    HeadlessGame g(resources, documents.path());
    g.start();
    game::App& app = g.app;
    const auto onMenu = [&] {
        const game::ScreenObj* screen = app.director.getCurrHandler();
        return screen && screen->name == "menu";
    };
    if (!g.stepUntil(onMenu, kOpenWithin)) throw std::runtime_error("the game did not reach its menu");

    std::vector<Stage> stages;
    std::set<std::string> walked, missing = wanted;
    int number = 0;
    for (;;) {
        const game::Domain* next = nullptr;
        // The search starts over for every domain, because the wins just played can open domains
        // that were closed before; `walked` keeps a finished one from being picked again.
        for (const auto& [id, domain] : app.rules.domains)
            if (!walked.count(id) && game::isDomainOpen(app, domain)) {
                next = &domain;
                break;
            }
        if (!next) break;
        walked.insert(next->id);
        app.login_obj.domain = next->id; // the world map's pick
        const std::vector<int> maps = next->maps;
        for (int n : maps) {
            // Tested ahead of each mission, so the last stage asked for is still won and shopped
            // for before the walk returns.
            if (stages.size() >= count || (!wanted.empty() && missing.empty())) return stages;
            const std::string map = "map" + std::to_string(n);
            stages.push_back({++number, next->id, map, savedProfile(app), chosenCommanders(app)});
            // A mission that was not asked for loses its stage but keeps its number and is still
            // played. With only "map11" wanted, the first stage returned carries map11's true
            // place in the campaign.
            if (!wanted.empty() && !missing.erase(map)) stages.pop_back();
            winOnce(g, map);
            spendGold(app);
        }
    }
    return stages;
}

} // namespace report
