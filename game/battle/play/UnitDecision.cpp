/*
 * Picks the next move of one squad: by road to a hive, by air for light squads, or none.
 * decideUnit first asks conditionsHold, then searches for a target, and writes path, target and
 * act into the squad only through takeRoad and its own last steps. Random draws come from the
 * battle's generator, so their number and order are part of the outcome.
 */
#include "game/battle/play/UnitDecision.h"

#include "engine/Log.h"
#include "game/battle/hives/Hive.h"
#include "game/battle/hives/RoadQueries.h"
#include "game/battle/play/FrameLoop.h"
#include "game/battle/screenGame.h"
#include "game/battle/squads/Squad.h"
#include "game/shell/App.h"

#include <limits>

namespace game {

namespace {

bool conditionsHold(screenGame& b, const Squad& s)
{
    // The draw comes first and is made for every squad that gets here.
    if (!(b.random.next() > 0.5)) return false;
    if (!s.hive || s.hive->neighbors.empty()) return false;
    if (!b.ai || b.editor) return false;
    if (!isBattleSide(s.gid) || !b.game_players[static_cast<std::size_t>(s.gid)].ai) return false;
    if (battleEnded(b)) return false;
    // A one-shot squad sets off only while ready; flightTarget clears that flag when it picks a
    // restricted target.
    return !s.oneshot || s.ready;
}

// The road from the squad's node to the goal without its start; the first step's node or null.
std::shared_ptr<BattleNode> takeRoad(screenGame& b, Squad& s, const BattleNode& goal)
{
    const CPathFindGrafPath found = b.pathGraf.findPath(s.hive->_id, goal._id);
    // The old path is dropped even when no road is found. A road h1, p1, h2 leaves p1, h2 and
    // returns p1.
    s.path.clear();
    for (std::size_t i = 1; i < found.ids.size(); ++i) s.path.push_back({found.ids[i], nullptr});
    BattleNode* first = s.path.empty() ? nullptr : b.node(s.path.front().id);
    return first ? b.nodePtr(*first) : nullptr;
}

// The flight target of a light squad, or null; `replay` is set when the decision ends with the
// idle animation replayed.
BattleNode* flightTarget(screenGame& b, Squad& s, bool& replay)
{
    if (s.restricted) {
        const std::vector<std::string>& ids = *s.restricted;
        if (ids.empty()) {
            replay = true;
            return nullptr;
        }
        // Both ends of the range count, so three ids draw 0 to 2; the empty list had to be ruled
        // out above.
        const auto pick =
            static_cast<std::size_t>(b.random.range(0, static_cast<long long>(ids.size()) - 1));
        BattleNode* target = b.node(ids[pick]);
        if (!target || target == s.hive.get()) {
            replay = true;
            return nullptr;
        }
        s.ready = false;
        if (b.hooks.commanderRadioIn) {
            const std::string text =
                b.hooks.get_txt ? b.hooks.get_txt("catch_me_if_you_can") : "catch_me_if_you_can";
            b.hooks.commanderRadioIn(text, "l3", 3000);
        }
        return target;
    }
    return b.getNearestHive(s.x, s.y, s.gid, false, std::numeric_limits<double>::infinity()).hive;
}

} // namespace

UnitDecision decideUnit(screenGame& b, Squad& s)
{
    if (!conditionsHold(b, s)) return UnitDecision::replayIdle;
    // With the flag set, 3 hives against the player's 3 end the step, while 2 against 3 go on.
    if (b.ai_retard && b.getHivesByGid(s.gid).size() >= b.getHivesByGid(b.player_gid).size())
        return UnitDecision::endStep;

    // A query that waits for the frame's search budget ends the step: the squad decides again on
    // the next frame.
    BattleNode& on = *s.hive;
    Hive* target = nullptr;
    if (on.utype == "hive" || on.utype == "point") {
        const std::optional<Hive*> found =
            s.restricted ? nearestRestrictedHive(b, *s.restricted, on, s.gid, false, true)
                         : nearestReachableHive(b, on, s.gid, false, true);
        // An empty optional means the search is still waiting; a null hive inside it means none
        // was found.
        if (!found) return UnitDecision::endStep;
        target = *found;
    }
    std::shared_ptr<BattleNode> first;
    if (target) first = takeRoad(b, s, *target);

    if (s.itype == "light") {
        const Hive* onHive = screenGame::asHive(&on);
        const bool onAir = onHive && onHive->htype == "air";
        // Flying needs an air hive underfoot or a squad already airborne. If no flight target
        // turns up, the road found above still applies.
        if ((!target || s.airborne) && (onAir || s.airborne)) {
            bool replay = false;
            BattleNode* flight = flightTarget(b, s, replay);
            if (replay) return UnitDecision::replayIdle;
            if (flight) {
                s.path = {{flight->_id, nullptr}};
                s.setTar(b.nodePtr(*flight));
                s.setAct("takeoff");
                s.setDirByTar();
                return UnitDecision::decided;
            }
        }
        // With nothing to reach by road, a light squad walks to an air hive instead.
        if (!target && !onAir) {
            const std::optional<Hive*> air =
                nearestReachableAirHive(b, on, s.gid, true, std::numeric_limits<double>::infinity(), true);
            if (!air) return UnitDecision::endStep;
            if (*air) first = takeRoad(b, s, **air);
        }
    }

    // A road whose first step is a magnet is not taken, though s.path keeps it.
    if (first && first->utype != "magnet") {
        s.setAct("moving");
        s.setTar(first);
        s.setDirByTar();
        return UnitDecision::decided;
    }
    return UnitDecision::replayIdle;
}

} // namespace game
