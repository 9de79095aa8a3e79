#include "game/battle/play/FrameLoop.h"

#include "engine/Log.h"
#include "engine/display/Sprite.h"
#include "engine/display/Text.h"
#include "engine/runtime/Runtime.h"
#include "game/battle/gfx/BattleLooks.h"
#include "game/battle/hives/Hive.h"
#include "game/battle/play/BattleInput.h"
#include "game/battle/screenGame.h"
#include "game/battle/squads/Squad.h"
#include "game/shell/App.h"

#include <algorithm>
#include <optional>
#include <set>

namespace game {

namespace {

bool hasTag(const BattleRoom& room, const std::string& tag)
{
    return std::find(room.tags.begin(), room.tags.end(), tag) != room.tags.end();
}

// Step 6: rooms ease toward clear when lit by the player, toward dark otherwise; enemy squads
// fade inside dark rooms.
void turnFog(screenGame& b, const std::set<std::string>& lit)
{
    for (BattleRoom& room : b.rooms) {
        if (!room.mc) continue;
        bool isLit = false;
        for (const std::string& tag : room.tags) isLit = isLit || lit.count(tag) > 0;
        const double target = isLit ? 0 : 1;
        // A twentieth of the gap closes per frame, whatever the frame's length: a dark room at
        // alpha 1 that becomes lit goes to 0.95, then to 0.9025.
        room.mc->alpha += (target - room.mc->alpha) / 20;
    }
    for (const auto& s : b.units) {
        if (s->gid == b.player_gid || s->lamp_id.empty() || !s->view) continue;
        // The darkest room carrying the squad's tag decides: with fog alphas 0.2 and 0.7, m is 0.7
        // and the view eases toward 0.3. A tag found in no room leaves m at 0, so the squad turns
        // fully visible.
        double m = 0;
        for (const BattleRoom& room : b.rooms)
            if (room.mc && hasTag(room, s->lamp_id)) m = std::max(m, room.mc->alpha);
        s->view->alpha += (1 - m - s->view->alpha) / 10;
    }
}

// A dead squad stays listed while its body still plays, unless it was moving, idle or flying
// without a target. One that stays is visited again on the next frame.
bool leavesList(const Squad& s)
{
    const bool stopped = !s.body || !s.body->isPlaying();
    return s.act == "moving" || s.act == "idle" || stopped || (s.act == "fly" && !s.tar);
}

// Step 7, from the last squad to the first; the list may change under the callbacks.
void removeDeadSquads(screenGame& b)
{
    for (std::size_t i = b.units.size(); i-- > 0;) {
        // A callback may have shortened the list by several entries, so the index is checked
        // again.
        if (i >= b.units.size()) continue;
        const std::shared_ptr<Squad> s = b.units[i];
        if (!s->dead) continue;
        if (s->onDead) {
            // Taken out and nulled before the call, so a squad that stays listed for several
            // frames runs it once, and a new onDead set from within the callback survives.
            const std::function<void()> onDead = std::move(s->onDead);
            s->onDead = nullptr;
            onDead();
        }
        if (s->ghost) {
            s->ghost = false;
            b.addGhost(s->x, s->y, s->utype, s->gid, true, s.get());
        }
        s->clear();
        if (!leavesList(*s)) continue;
        // Searched for anew, since onDead or addGhost may have shifted the entries and i may no
        // longer be this squad's place.
        auto it = std::find(b.units.begin(), b.units.end(), s);
        if (it != b.units.end()) b.units.erase(it);
        if (s->view && s->act != "dying" && s->act != "exploded") s->view->removeSelf();
    }
}

// The items count squads and hives alike, so a side with one squad and no hive is still in play.
// The player's absence is tested first, so a second in which both sides vanish is a loss. Side 0
// does not hold up a win: three items of the player and five of side 0 win.
void winLossTest(screenGame& b, const BattleSnapshot& snap)
{
    if (!snap.items.count(b.player_gid)) {
        endGame(b, false);
        return;
    }
    double others = 0;
    for (const auto& [side, count] : snap.items)
        if (side != b.player_gid && side != 0) others += count;
    if (others == 0) endGame(b, true);
}

// Counts the object itself and all its descendants: a group with two plain children gives 3.
int countChildren(const engine::DisplayObject& object)
{
    int n = 1;
    if (const auto* group = dynamic_cast<const engine::Group*>(&object))
        for (const auto& child : group->children()) n += countChildren(*child);
    return n;
}

// Step 12: the display count of the debug option.
void showDebugCount(screenGame& b)
{
    static const std::string kName = "debugChildren";
    const int count = countChildren(b);
    int& greatest = b.debugChildrenMax;
    greatest = std::max(greatest, count);
    const std::string text = "children: " + std::to_string(b.units.size()) + "/" + std::to_string(count) +
                             "/" + std::to_string(greatest);
    const double sg = b.app().scaleGraphics;
    if (!b.debugChildrenText || b.debugChildrenText->removed()) {
        b.debugChildrenText = makeOutlinedText(text, 12 * sg);
        b.debugChildrenText->x = 30 * sg;
        b.debugChildrenText->y = 32 * sg;
        b.facemc->insert(b.debugChildrenText);
    } else {
        setOutlinedText(*b.debugChildrenText, text);
    }
}

} // namespace

// The target comes first in the road tag: a squad on n1 heading for n2 gives "ln2xn1". The order
// does not matter for the fog, as roomLightTags adds both.
std::string squadLightTag(const Squad& s)
{
    if (!s.hive) return "";
    if (s.tar) return "l" + s.tar->_id + "x" + s.hive->_id;
    return "l" + s.hive->_id;
}

// Repeated ids are dropped first, so lights n1, n2, n1 joined by a road give ln1, ln2, ln1xn2 and
// ln2xn1. The road is looked up among the neighbors of the earlier id only; an id without a node
// still gets its own tag.
std::vector<std::string> roomLightTags(const screenGame& b, const std::vector<std::string>& lights)
{
    std::vector<std::string> unique;
    for (const std::string& id : lights)
        if (std::find(unique.begin(), unique.end(), id) == unique.end()) unique.push_back(id);
    std::vector<std::string> tags;
    for (const std::string& id : unique) tags.push_back("l" + id);
    for (std::size_t i = 0; i < unique.size(); ++i)
        for (std::size_t j = i + 1; j < unique.size(); ++j) {
            const BattleNode* a = b.node(unique[i]);
            if (!a || std::find(a->neighbors.begin(), a->neighbors.end(), unique[j]) == a->neighbors.end())
                continue;
            tags.push_back("l" + unique[i] + "x" + unique[j]);
            tags.push_back("l" + unique[j] + "x" + unique[i]);
        }
    return tags;
}

bool battleEnded(const screenGame& b)
{
    return b.stats.ended.value_or(false);
}

bool endGame(screenGame& b, bool win)
{
    if (battleEnded(b)) return false;
    // The hook may mark the record itself, and a second marking would put the stars back to 0,
    // hence the new test after it.
    if (b.hooks.endGame) b.hooks.endGame(win);
    // Without the end of battle installed the record still ends.
    if (!battleEnded(b)) markBattleEnded(b, win);
    return true;
}

void markBattleEnded(screenGame& b, bool win)
{
    // Set before recordOutcome, which reads it to name the result.
    b.stats.win = win;
    b.stats.stars = 0;
    b.stats.ended = true;
    engine::log(std::string("endGame: ") + (win ? "won" : "lost") + " on " + b.map_name + " after " +
                std::to_string(b.battleFrames) + " frames");
    recordOutcome(b);
}

void recordOutcome(screenGame& b)
{
    App::BattleOutcome& out = b.app().battleOutcome.emplace();
    out.map = b.map_name;
    // An unset win reads "undecided", which is what the outcome says until the battle is marked as
    // ended.
    out.result = !b.stats.win ? "undecided" : *b.stats.win ? "win" : "loss";
    out.frames = b.battleFrames;
    out.seconds = b.battleMs / 1000;
}

void battleFrame(screenGame& b)
{
    // Every battle frame is one fixed step, whatever the wall clock did since the last: copies of
    // one battle paced differently (a slow machine, a game waiting for a turn) stay alike.
    const double dt = engine::kFrameMs;
    if (b.pause) return;
    const std::shared_ptr<engine::DisplayObject> hold = b.shared_from_this();
    ++b.battleFrames;
    b.battleMs += dt;
    // The computer sides' road searches share one budget a frame; on a big map a decision that
    // finds it spent waits for a later frame, so no frame stalls.
    b.pathGraf.startFrame();

    // 3. Statistics clock.
    BattleStats& st = b.stats;
    st.timer -= dt;
    bool snapshot = false;
    const bool keep = !battleEnded(b);
    if (st.timer < 0) {
        st.timer += 1000;
        snapshot = true;
    }
    BattleSnapshot snap;
    std::set<std::string> lit;

    // Squad animations run on battle time, their ends changing acts in step 4.
    for (const auto& s : b.units)
        if (s->body) s->body->advance(dt);

    // 4. Squads present when the step begins.
    const std::size_t count = b.units.size();
    std::optional<screenGame::UnitScan> scan;
    if (b.shareUnitScan) scan.emplace(b);
    for (std::size_t i = 0; i < count && i < b.units.size(); ++i) {
        const std::shared_ptr<Squad> s = b.units[i];
        b.unitAct(*s, dt);
        if (snapshot) {
            snap.nanos[s->gid] += s->nano;
            snap.items[s->gid] += 1;
        }
        const std::string tag = squadLightTag(*s);
        if (s->gid == b.player_gid) {
            if (!tag.empty()) lit.insert(tag);
        } else {
            s->lamp_id = tag;
        }
    }

    scan.reset();

    // 5. Nodes.
    for (std::size_t i = 0; i < b.nodes.size(); ++i) {
        const std::shared_ptr<BattleNode> n = b.nodes[i];
        if (n->dead) continue;
        Hive* hive = screenGame::asHive(n.get());
        if (!hive) {
            // Road points and magnets carry conditions too; theirs run out as a hive's do.
            if (!b.editor) n->turnCons(dt);
            if (n->utype == "magnet" && n->gid != 0 && b.hooks.pullParticles) b.hooks.pullParticles(*n);
            continue;
        }
        if (!b.editor) {
            hive->turn(dt);
            hive->turnCons(dt);
            if (snapshot) {
                snap.hives[hive->gid] += 1;
                snap.items[hive->gid] += 1;
            }
        }
        if (hive->gid == b.player_gid) lit.insert("l" + hive->_id);
    }
    if (snapshot && keep) st.snapshots.push_back(snap);

    // 6.-10.
    turnFog(b, lit);
    removeDeadSquads(b);
    if (b.hooks.turnMovers) b.hooks.turnMovers(dt);
    if (b.gfxmc) b.gfxmc->turn(dt);
    if (b.gfxLower) b.gfxLower->turn(dt);
    turnPreview(b, dt);
    if (b.hooks.turnEvents) b.hooks.turnEvents(dt);
    // The physics of a scripted map steps here, with the battle: a pause holds it too.
    if (b.app().physics) b.app().physics->advance(dt);
    if (b.hooks.turnMapEvent) b.hooks.turnMapEvent(dt);
    if (b.hooks.turnSpells) b.hooks.turnSpells(dt);

    // 11. The win and loss test; a frame that ends the battle ends here.
    if (snapshot && !b.editor && !battleEnded(b)) {
        winLossTest(b, snap);
        if (battleEnded(b)) return;
    }
    // The outcome holds the frames and time up to the end.
    if (!battleEnded(b)) recordOutcome(b);

    // 12.-13.
    if (b.app().options.options_debug) showDebugCount(b);
    turnKeyboardScroll(b);
}

} // namespace game
