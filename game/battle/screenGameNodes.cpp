/*
 * Keeps the battle's graph of nodes: making points and magnets, linking them, and redrawing what
 * depends on the links. Each node sits in `nodes` and, by id, in `nodeMap`, while links are ids in
 * the neighbor lists of both ends. Changes of links end in redrawConnections, which forgets cached
 * roads, removes dead nodes and rebuilds the rooms, starting over whenever a room has lost a
 * corner. Bridges are links that come and go with the owner of their hive, and each has a row of
 * dots in the world layer.
 */
#include "engine/Log.h"
#include "engine/display/Text.h"
#include "engine/runtime/Runtime.h"
#include "game/battle/gfx/BattleLooks.h"
#include "game/battle/play/FrameLoop.h"
#include "game/battle/screenGame.h"
#include "game/shell/App.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// The dots of one linked bridge, on top of the world layer, tagged with the bridge's pair.
class BridgeDots : public engine::Group
{
public:
    explicit BridgeDots(BridgePair pair) : pair(std::move(pair)) {}
    BridgePair pair;
    // Set when the row starts to fade, so that a bridge linked and unlinked again meanwhile fades
    // its new row and not this one.
    bool fading = false;
};

void eraseId(std::vector<std::string>& ids, const std::string& id)
{
    // Takes out every occurrence; an id that is not in the list changes nothing.
    ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
}

void removeRepeats(std::vector<std::string>& ids)
{
    // Keeps the first of each id and the order of the list: p1, p2, p1 becomes p1, p2.
    std::vector<std::string> kept;
    for (std::string& id : ids)
        if (std::find(kept.begin(), kept.end(), id) == kept.end()) kept.push_back(std::move(id));
    ids = std::move(kept);
}

engine::Point at(const BattleNode& node)
{
    return {node.x, node.y};
}

} // namespace

BattleNode* screenGame::node(const std::string& id) const
{
    // Null for an unknown id, which callers must expect, since links, rooms and bridges may name
    // nodes that are gone. A dead node is still found until removeDeadNodes has run.
    auto it = nodeMap.find(id);
    return it == nodeMap.end() ? nullptr : it->second.get();
}

BattleNode& screenGame::addNode(double x, double y, const std::string& id, std::shared_ptr<BattleNode> made)
{
    // A caller may pass in its own node object through `made`; with null a plain one is created.
    // Any links it had are cleared, so they must be set after this call.
    std::shared_ptr<BattleNode> node = made ? std::move(made) : std::make_shared<BattleNode>();
    node->_id = id;
    node->x = x;
    node->y = y;
    node->neighbors.clear();
    makeActiveObj(*this, *node);
    node->view = nodesLayer->add<engine::Group>();
    node->view->x = x;
    node->view->y = y;
    if (editor) {
        auto label = makeOutlinedText(id, 14);
        label->y = 16;
        node->view->insert(label);
    }
    nodes.push_back(node);
    // If the id is already in use, the newer node takes over the name while the older one stays in
    // `nodes`; removeDeadNodes allows for that.
    nodeMap[id] = node;
    return *node;
}

BattleNode& screenGame::addPoint(double x, double y, const std::string& id, bool door)
{
    BattleNode& point = addNode(x, y, id);
    point.utype = "point";
    if (editor) point.view->insert(makeEditorPointMarker());
    if (door) addDoor(point, true);
    // The path graph is handed the shared pointer from nodeMap, since addNode returns a plain
    // reference.
    pathGraf.addExtNode(nodeMap.at(id));
    return point;
}

BattleNode& screenGame::addMagnet(double x, double y, const std::string& id)
{
    BattleNode& magnet = addNode(x, y, id);
    magnet.utype = "magnet";
    if (editor) {
        auto picture = makePicture(app_, "image/magnet.png");
        picture->y = -4;
        magnet.view->insert(picture);
    }
    // The side is set before the hook runs, so the particles are added to a magnet that already
    // has side 0.
    magnet.gid = 0;
    if (hooks.addParticles) hooks.addParticles(magnet);
    pathGraf.addExtNode(nodeMap.at(id));
    return magnet;
}

void screenGame::addDoor(BattleNode& point, std::optional<bool> value)
{
    // Without a value the door is toggled: a point with a door loses it, one without gets it.
    point.door = value.value_or(!point.door);
    // The old picture goes first, so calling this again with true replaces the door and does not
    // stack a second one.
    if (point.doorView) point.doorView->removeSelf();
    point.doorView.reset();
    point.doorSequence.clear();
    if (!point.door) return;
    point.doorView = makeDoor(app_);
    point.doorView->y = -42;
    point.view->insert(point.doorView);
    // A new door starts closed; setDoor uses "door1" for open and "door2" for closed.
    point.doorSequence = "door2";
    showDoor(app_, *point.doorView, point.doorSequence);
}

void screenGame::setDoor(BattleNode& point, bool open)
{
    if (!point.door || !point.doorView) return;
    const std::string sequence = open ? "door1" : "door2";
    // Asking for the state the door is already in must not start its sequence again.
    if (point.doorSequence == sequence) return;
    point.doorSequence = sequence;
    showDoor(app_, *point.doorView, sequence);
}

void screenGame::setGid(BattleNode& magnet, int side)
{
    magnet.gid = side;
}

bool screenGame::isPointsConnected(const BattleNode& a, const BattleNode& b) const
{
    // Looks in the list of `a` alone. That is enough for links made by addConnection, which writes
    // both ends; a link loaded from a map on one end counts in that direction only.
    return std::find(a.neighbors.begin(), a.neighbors.end(), b._id) != a.neighbors.end();
}

void screenGame::addConnection(BattleNode& a, BattleNode& b)
{
    // No check for an existing link is needed: the redraw removes repeated ids.
    a.neighbors.push_back(b._id);
    b.neighbors.push_back(a._id);
    redrawConnections();
}

void screenGame::removeConnection(BattleNode& a, BattleNode& b)
{
    // Both ends are cleared before the redraw, which would otherwise draw the road from the end
    // that still lists it.
    eraseId(a.neighbors, b._id);
    eraseId(b.neighbors, a._id);
    redrawConnections();
}

void screenGame::redrawConnections()
{
    // Each restart removes one room, so this ends.
    while (!redrawPass()) {}
}

bool screenGame::redrawPass()
{
    // Every change of links or places comes through here (the editor's too): no cached road
    // may outlive it.
    pathGraf.clear();
    while (markersLayer->numChildren() > 0) markersLayer->removeAt(markersLayer->numChildren() - 1);
    // Dead nodes go before the rooms are rebuilt, so that a room with a dead corner fails its
    // lookup and is removed in this same redraw.
    removeDeadNodes();
    for (const auto& n : nodes) removeRepeats(n->neighbors);
    if (editor) {
        for (const auto& hive : nodes) {
            for (const BridgePair& pair : hive->bridges) {
                const BattleNode* a = node(pair.first);
                const BattleNode* b = node(pair.second);
                if (!a || !b) continue;
                markersLayer->insert(makeEditorBridge(at(*a), at(*b)));
                auto label = markersLayer->add<engine::Text>(
                    "bridge " + pair.first + "-" + pair.second + " via " + hive->_id, "", 20);
                label->x = (a->x + b->x) / 2;
                label->y = (a->y + b->y) / 2 + 14;
            }
        }
    }
    // A room was removed, so the pass is given up here and redrawConnections runs a fresh one,
    // which clears the markers drawn so far.
    if (!rebuildRooms()) return false;
    for (const auto& n : nodes) {
        // Walks from the end because entries are erased on the way: after erasing index 1, index 0
        // is still next and nothing is skipped.
        for (std::size_t i = n->neighbors.size(); i-- > 0;) {
            const BattleNode* other = node(n->neighbors[i]);
            if (!other) {
                n->neighbors.erase(n->neighbors.begin() + static_cast<long>(i));
                continue;
            }
            if (editor) markersLayer->insert(makeEditorRoad(at(*n), at(*other)));
        }
    }
    if (editor) {
        int hives = 0, points = 0;
        for (const auto& n : nodes) {
            hives += n->utype == "hive";
            points += n->utype == "point";
        }
        editorCounts = "hives: " + std::to_string(hives) + ", points: " + std::to_string(points) +
                       ", rooms: " + std::to_string(rooms.size());
        drawEditorPlatforms(*this);
    }
    return true;
}

void screenGame::removeDeadNodes()
{
    for (std::size_t i = nodes.size(); i-- > 0;) {
        // A copy of the shared pointer, not a reference: the node must outlive its removal from
        // both containers, as its view and id are used below.
        const std::shared_ptr<BattleNode> dying = nodes[i];
        if (!dying->dead) continue;
        auto it = nodeMap.find(dying->_id);
        // The id may by now belong to a newer node. In that case the map entry, the path graph and
        // the hook's data are the newer node's and must stay, so just the list entry and the view
        // of the dead one go.
        const bool named = it != nodeMap.end() && it->second == dying;
        if (named) nodeMap.erase(it);
        nodes.erase(nodes.begin() + static_cast<long>(i));
        if (dying->view) dying->view->removeSelf();
        if (!named) continue;
        pathGraf.removeExtNode(dying->_id);
        if (hooks.forgetNode) hooks.forgetNode(dying->_id);
    }
}

bool screenGame::rebuildRooms()
{
    while (fogLayer->numChildren() > 0) fogLayer->removeAt(fogLayer->numChildren() - 1);
    // Goes backwards through the rooms. At the first one with a missing corner it erases that room
    // and returns false at once, leaving the remaining rooms to the next pass.
    for (std::size_t i = rooms.size(); i-- > 0;) {
        BattleRoom& room = rooms[i];
        std::vector<engine::Point> corners;
        for (const std::string& id : room.record.points) {
            const BattleNode* corner = node(id);
            if (!corner) {
                rooms.erase(rooms.begin() + static_cast<long>(i));
                if (hooks.show_msg) hooks.show_msg("room destroyed");
                return false;
            }
            corners.push_back(at(*corner));
        }
        engine::Color fill{1, 1, 1, 1};
        if (editor)
            fill = {static_cast<float>(app_.random.next()), static_cast<float>(app_.random.next()),
                    static_cast<float>(app_.random.next()), 1};
        room.mc = makeRoomPolygon(corners, editor, fill);
        // A room without a `lights` list is treated as having no lit points.
        room.tags = roomLightTags(*this, room.record.lights.value_or(std::vector<std::string>{}));
        (editor ? markersLayer : fogLayer)->insert(room.mc);
        if (editor) drawRoomMarks(i, corners);
    }
    return true;
}

// The room's number over its middle and a lamp over every lit road.
void screenGame::drawRoomMarks(std::size_t index, const std::vector<engine::Point>& corners)
{
    if (corners.empty()) return;
    // The box starts at the first corner, not at zero, so rooms far from the origin are measured
    // correctly. Corners (0,0), (100,40) and (20,80) put the label at x 50, y 40 - 20 = 20.
    engine::Bounds box{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const engine::Point& c : corners) {
        box.xMin = std::min(box.xMin, c.x);
        box.yMin = std::min(box.yMin, c.y);
        box.xMax = std::max(box.xMax, c.x);
        box.yMax = std::max(box.yMax, c.y);
    }
    auto label = makeOutlinedText("room #" + std::to_string(index + 1), 20);
    label->x = (box.xMin + box.xMax) / 2;
    label->y = (box.yMin + box.yMax) / 2 - 20;
    markersLayer->insert(label);
    // Works on a copy, since removing repeats from the record itself would change what
    // buildMapDocument saves.
    std::vector<std::string> lit = rooms[index].record.lights.value_or(std::vector<std::string>{});
    removeRepeats(lit);
    for (std::size_t i = 0; i < lit.size(); ++i) {
        const BattleNode* a = node(lit[i]);
        if (!a) continue;
        // Starting at i + 1 tries each pair once: for p1, p2, p3 these are p1-p2, p1-p3 and p2-p3.
        // A lamp is placed where the pair is also linked.
        for (std::size_t j = i + 1; j < lit.size(); ++j) {
            const BattleNode* b = node(lit[j]);
            if (!b || !isPointsConnected(*a, *b)) continue;
            auto lamp = makePicture(app_, "image/lamp2.png");
            lamp->x = (a->x + b->x) / 2;
            lamp->y = (a->y + b->y) / 2 - 16;
            markersLayer->insert(lamp);
        }
    }
}

void screenGame::updateBridges(BattleNode& hive)
{
    if (hive.bridges.empty()) return;
    // Side 0 means the hive has no owner, and its bridges are then down.
    const bool owned = hive.gid != 0;
    if (hive.bridgeIcon) {
        hive.bridgeIcon->alpha = owned ? 1 : 0.5;
        if (hooks.transitionBlink) hooks.transitionBlink(*hive.bridgeIcon);
    }
    for (const BridgePair& pair : hive.bridges) {
        BattleNode* a = node(pair.first);
        BattleNode* b = node(pair.second);
        if (!a || !b) continue;
        // The present state is read from the links themselves, so calling this again with the same
        // owner changes nothing: an owned hive links what is not linked, an unowned one unlinks
        // what is.
        const bool linked = isPointsConnected(*a, *b);
        if (owned && !linked) linkBridge(*a, *b, pair);
        if (!owned && linked) unlinkBridge(*a, *b, pair);
    }
}

void screenGame::dropBridge(BattleNode& hive, const BridgePair& pair)
{
    BattleNode* a = node(pair.first);
    BattleNode* b = node(pair.second);
    // The link is taken down just for an owned hive; under an unowned one a link between these
    // nodes is not the bridge's doing. A missing end leaves nothing to unlink, and the pair is
    // still erased.
    if (hive.gid != 0 && a && b && isPointsConnected(*a, *b)) unlinkBridge(*a, *b, pair);
    std::erase(hive.bridges, pair);
}

void screenGame::linkBridge(BattleNode& a, BattleNode& b, const BridgePair& pair)
{
    auto dots = std::make_shared<BridgeDots>(pair);
    gamemc->insert(dots);
    const double d = std::hypot(b.x - a.x, b.y - a.y);
    // One step for about every 8 units, with no dot on either end: a bridge of 80 units has n = 10
    // and dots 1 to 9. Below 16 units there are no dots, and at distance 0 the loop does not run,
    // so nothing is divided by zero.
    const int n = static_cast<int>(std::floor(d / 8));
    for (int i = 1; i < n; ++i) {
        auto dot = makeBridgeDot(app_);
        dot->x = a.x + (b.x - a.x) * i / n;
        dot->y = a.y + (b.y - a.y) * i / n;
        dots->insert(dot);
    }
    addConnection(a, b);
    if (hooks.playSound) hooks.playSound("bridge_on");
    pathGraf.clear();
}

void screenGame::unlinkBridge(BattleNode& a, BattleNode& b, const BridgePair& pair)
{
    removeConnection(a, b);
    pathGraf.clear();
    for (const auto& child : gamemc->children()) {
        auto dots = std::dynamic_pointer_cast<BridgeDots>(child);
        // A row already fading belongs to an earlier unlinking.
        if (!dots || dots->fading || dots->pair != pair) continue;
        // Marked before the fade starts, because the row stays among the layer's children for the
        // 900 ms until it ends.
        dots->fading = true;
        engine::TransitionOptions fade;
        fade.time = 900;
        fade.easing = engine::easing::outQuad;
        // The callback holds a weak pointer, so a row that has gone away before the fade ends is
        // simply ignored.
        fade.onComplete = [weak = std::weak_ptr<BridgeDots>(dots)] {
            if (auto row = weak.lock()) row->removeSelf();
        };
        runtime_.transitions().to(dots, {{"alpha", 0}}, fade);
        // One unlinking fades one row, the first match that is not fading yet.
        return;
    }
}

} // namespace game
