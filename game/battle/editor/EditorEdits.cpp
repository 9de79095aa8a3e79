// What the editor's palette and gestures change in the battle's lists and its document.

#include "engine/display/Rect.h"
#include "game/battle/editor/MapEditor.h"
#include "game/battle/hives/Hive.h"
#include "game/battle/props/BattleScenery.h"
#include "game/battle/props/PropKinds.h"
#include "game/battle/screenGame.h"
#include "game/battle/squads/SideTypes.h"
#include "game/battle/squads/Squad.h"
#include "game/lib/ombrelMath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace game {

namespace {

void toast(screenGame& b, const std::string& text)
{
    // The hook is optional: without one the text is dropped and the edit goes on.
    if (b.hooks.show_msg) b.hooks.show_msg(text);
}

// The common tail of the edits below. It reads the lists as they stand, so call it after the last
// change, not between two.
void redraw(screenGame& b)
{
    b.redrawConnections();
    refreshEditorBar(b);
}

std::vector<MathPoint> roomCorners(const screenGame& b, const MapRoom& room)
{
    std::vector<MathPoint> corners;
    // An id that finds no node is skipped, so the polygon closes over the corners that are left.
    for (const std::string& id : room.points)
        if (const BattleNode* n = b.node(id)) corners.push_back({n->x, n->y});
    return corners;
}

// A black bar from a to b, `thickness` high, centred on their midpoint.
void addBar(screenGame& b, engine::Point a, engine::Point c, double thickness)
{
    const double length = std::hypot(c.x - a.x, c.y - a.y);
    auto bar = b.markersLayer->add<engine::RoundedRect>(length, thickness, 4);
    bar->setFillColor(0, 0, 0);
    bar->x = (a.x + c.x) / 2;
    bar->y = (a.y + c.y) / 2;
    // atan2 gives radians and rotation takes degrees: a bar from (0, 0) to (0, 10) is turned by
    // 90.
    bar->rotation = std::atan2(c.y - a.y, c.x - a.x) * 180 / std::numbers::pi;
}

// A bar 8 high with a step every 9 units, each 6 units above it.
void addStairs(screenGame& b, engine::Point a, engine::Point c)
{
    addBar(b, a, c, 8);
    // Rounded down, so the steps never stand closer than 9 units: a length of 50 gives n = 5 and
    // four steps, 10 apart, with both ends left bare. Below 18 units n is at most 1 and the loop,
    // with its division by n, doesn't run.
    const int n = static_cast<int>(std::floor(std::hypot(c.x - a.x, c.y - a.y) / 9));
    for (int i = 1; i < n; ++i) {
        auto step = b.markersLayer->add<engine::Rect>(10, 10);
        step->setFillColor(0, 0, 0);
        step->x = a.x + (c.x - a.x) * i / n;
        step->y = a.y + (c.y - a.y) * i / n - 6;
    }
}

} // namespace

void editorAddObj(screenGame& b, double x, double y, const std::string& kind)
{
    if (kind == "point") {
        b.addPoint(x, y, b.getFreeId(), false);
    } else if (kind == "magnet") {
        b.addMagnet(x, y, b.getFreeId());
    } else if (kind == "hive") {
        b.addHive(x, y, b.getFreeId(), "normal", {});
    } else {
        // Any kind that isn't one of the three above is taken as a prop; a map without a domain
        // passes an empty one.
        b.addStuff(newPropRecord(kind, x, y, b.doc.domain.value_or("")));
    }
    b.map_editor.unsaved = true;
    redraw(b);
}

// The pair is kept by the hive that controls the bridge and names its ends by id. The unsaved flag
// isn't touched here, as editorTouch sets it when the gesture starts.
void editorAddBridge(screenGame& b, BattleNode& hive, BattleNode& a, BattleNode& c)
{
    hive.bridges.emplace_back(a._id, c._id);
    redraw(b);
}

void editorAddLight(screenGame& b, BattleNode& a, BattleNode& c)
{
    const CMathExt geometry;
    // Y grows downwards, so the test point lies 10 above the middle of the link: nodes at (0, 100)
    // and (40, 100) test (20, 90). A link along a room's floor thus counts for the room above it
    // and not for the one below.
    const MathPoint mid{(a.x + c.x) / 2, (a.y + c.y) / 2 - 10};
    for (BattleRoom& room : b.rooms) {
        auto& lights = room.record.lights;
        if (!lights) lights.emplace();
        if (!geometry.insidePolygon(roomCorners(b, room.record), mid)) continue;
        lights->push_back(a._id);
        lights->push_back(c._id);
    }
}

void editorAddRoom(screenGame& b, const std::vector<BattleNode*>& corners)
{
    MapRoom room;
    room.lights.emplace();
    for (const BattleNode* n : corners) room.points.push_back(n->_id);
    b.rooms.push_back({room, nullptr, {}});
    toast(b, "Room added - vertices:" + std::to_string(corners.size()));
    // The room must already be in b.rooms here, because editorAddLight looks for the rooms that
    // hold each link in that list.
    for (BattleNode* corner : corners)
        for (const std::string& id : std::vector<std::string>(corner->neighbors))
            if (BattleNode* other = b.node(id)) editorAddLight(b, *corner, *other);
    redraw(b);
}

void editorRemoveNode(screenGame& b, BattleNode& n)
{
    // The id is copied and the node held by a shared pointer, so both outlast whatever the
    // unlinking and redrawing below do to the lists.
    const std::string id = n._id;
    const std::shared_ptr<BattleNode> hold = b.nodePtr(n);
    // Its own bridges and those crossing to it: a linked one is unlinked first, dots and all
    // (the unlinking redraws, so the lists are copies).
    for (const auto& hive : std::vector<std::shared_ptr<BattleNode>>(b.nodes))
        for (const BridgePair& pair : std::vector<BridgePair>(hive->bridges))
            if (hive.get() == &n || pair.first == id || pair.second == id) b.dropBridge(*hive, pair);
    if (n.utype == "magnet") removeParticlesOf(b, id);
    // The node is marked rather than erased here; nodeNear passes over dead nodes, so no later
    // gesture can pick it.
    n.dead = true;
    editorMessage(b, "Point " + id + " removed.");
    for (BattleRoom& room : b.rooms)
        if (room.record.lights) std::erase(*room.record.lights, id);
    for (const auto& squad : b.units)
        if (squad->hive.get() == &n) squad->dead = true;
    // The document names nodes by id, so starting squads and platforms that refer to this one go
    // with it.
    std::erase_if(b.doc.units, [&](const MapUnit& u) { return u.point_id == id; });
    std::erase_if(b.doc.platforms, [&](const MapPlatform& p) { return p.a == id || p.b == id; });
    redraw(b);
}

// Puts the squad both in the document, for saving, and in the running battle, with the same type
// and size of 10. When the side has no light type it returns false before anything has changed.
bool editorAddStartingSquad(screenGame& b, BattleNode& n, int side)
{
    const std::optional<std::string> type = lightTypeOf(b, side);
    if (!type) return false;
    b.doc.units.push_back({*type, side, 10, n._id});
    Squad& squad = b.addUnit(b.nodePtr(n), *type, 10, side);
    // Only towers are captured; asHive gives null for a plain node.
    if (Hive* hive = screenGame::asHive(&n)) hive->captureByUnit(squad);
    return true;
}

void editorAddPlatform(screenGame& b, BattleNode& a, BattleNode& c, const std::string& kind)
{
    b.doc.platforms.push_back({a._id, c._id, kind});
    b.map_editor.unsaved = true;
    redraw(b);
}

// Adds shapes to markersLayer and removes none, so a second call on a layer that wasn't emptied
// draws each platform twice.
void drawEditorPlatforms(screenGame& b)
{
    for (const MapPlatform& p : b.doc.platforms) {
        const BattleNode* from = b.node(p.a);
        const BattleNode* to = b.node(p.b);
        if (!from || !to) continue;
        const engine::Point a{from->x, from->y}, c{to->x, to->y};
        // A kind other than "stairs" or "big" gets the bar 10 high. A bar whose ends share one
        // place has no direction and isn't drawn.
        if (p.kind == "stairs")
            addStairs(b, a, c);
        else if (a.x != c.x || a.y != c.y)
            addBar(b, a, c, p.kind == "big" ? 18 : 10);
    }
}

} // namespace game
