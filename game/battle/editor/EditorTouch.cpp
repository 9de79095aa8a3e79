// The editor's gestures on the world and its key messages. A gesture starts on a node (or a prop
// marker) under the finger, redraws its preview at every move and acts when the finger is lifted.

#include "engine/display/Line.h"
#include "engine/runtime/Events.h"
#include "game/battle/editor/MapEditor.h"
#include "game/battle/hives/Hive.h"
#include "game/battle/play/BattleInput.h"
#include "game/battle/screenGame.h"
#include "game/battle/squads/SideTypes.h"
#include "game/shell/gui/Inject.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace game {

namespace {

using Mode = MapEditor::Mode;

// Yellow marks a node in reach and magenta a finger still searching; olive and purple say the same
// for platforms. Green shows that a room can be closed, red that the corner is already used.
constexpr engine::Color kYellow{1, 1, 0, 1}, kMagenta{1, 0, 1, 1}, kGreen{0, 1, 0, 1}, kRed{1, 0, 0, 1},
    kOlive{0.5, 0.5, 0, 1}, kPurple{0.5, 0, 0.5, 1};

bool held(const screenGame& b, const std::string& key)
{
    // find leaves the map as it is, and a key that was never pressed counts as not held.
    const auto it = b.keys.find(key);
    return it != b.keys.end() && it->second;
}

// Distances are compared squared, which spares the root: a radius r is tested as r * r.
double squared(engine::Point a, engine::Point c)
{
    return (a.x - c.x) * (a.x - c.x) + (a.y - c.y) * (a.y - c.y);
}

engine::Point at(const BattleNode& n)
{
    return {n.x, n.y};
}

// The live node nearest to p within r, other than `except`.
BattleNode* nodeNear(const screenGame& b, engine::Point p, double r, const BattleNode* except)
{
    BattleNode* best = nullptr;
    // The limit shrinks to the best distance so far. A node exactly r away is out of reach, and of
    // two equally near the earlier in the list wins.
    double limit = r * r;
    for (const auto& n : b.nodes) {
        if (n->dead || n.get() == except) continue;
        const double d2 = squared(at(*n), p);
        if (d2 < limit) {
            limit = d2;
            best = n.get();
        }
    }
    return best;
}

// Pick radii are divided by this, so the reach on the screen stays the same at any zoom: 15 at a
// scale of 0.5 is 30 world units. A scale of 0 is read as 1 to keep that division valid.
double scaleOf(const screenGame& b)
{
    return b.gamemc->xScale != 0 ? b.gamemc->xScale : 1;
}

void dropPreview(MapEditor& ed)
{
    if (ed.connectingLine) ed.connectingLine->removeSelf();
    ed.connectingLine.reset();
}

// Each move draws its preview afresh in a new group, so one preview at most exists and nothing of
// the last move stays behind.
engine::Group& newPreview(screenGame& b)
{
    dropPreview(b.map_editor);
    b.map_editor.connectingLine = b.markersLayer->add<engine::Group>();
    return *b.map_editor.connectingLine;
}

void line(engine::Group& preview, engine::Point from, engine::Point to, engine::Color colour, double width)
{
    auto l = preview.add<engine::Line>(from, to);
    l->strokeColor = colour;
    l->strokeWidth = width;
}

void startGesture(screenGame& b, Mode mode, BattleNode& n)
{
    MapEditor& ed = b.map_editor;
    ed.mode = mode;
    // Nodes are held weakly: a gesture doesn't keep its nodes alive, and later steps must lock
    // them and check for null.
    ed.start = b.nodePtr(n);
    ed.outline = {b.nodePtr(n)};
    ed.controller.reset();
}

// Also called at the start of a touch, so it has to work when no gesture is under way.
void endGesture(MapEditor& ed)
{
    ed.mode = Mode::none;
    ed.start.reset();
    ed.outline.clear();
    ed.controller.reset();
    ed.marker.reset();
    dropPreview(ed);
}

// Keeps the order in which the nodes were picked, which bridging and walling rely on. The raw
// pointers are for use within the current call; only the weak ones are stored.
std::vector<BattleNode*> liveOutline(const MapEditor& ed)
{
    std::vector<BattleNode*> nodes;
    for (const auto& weak : ed.outline)
        if (auto n = weak.lock(); n && !n->dead) nodes.push_back(n.get());
    return nodes;
}

// The lowest number key held, 0 for none.
int heldSide(const screenGame& b)
{
    // Squads of sides 1 to 8 have a key; with 2 and 5 held together the answer is 2.
    for (int side = 1; side <= 8; ++side)
        if (held(b, std::to_string(side))) return side;
    return 0;
}

// The first held key in this order wins, so Control with Z removes the node. Removing, changing a
// tower, adding a door and placing a squad act at once and leave the mode at none; the other
// branches start a gesture that moved and ended carry on.
void touchNode(screenGame& b, BattleNode& n)
{
    if (held(b, "leftControl")) {
        editorRemoveNode(b, n);
    } else if (held(b, "z")) {
        startGesture(b, Mode::walling, n);
    } else if (held(b, "x")) {
        startGesture(b, Mode::lighting, n);
    } else if (held(b, "c")) {
        // On a node that isn't a tower the key does nothing, and no drag starts either.
        if (Hive* hive = screenGame::asHive(&n)) {
            hive->changeHType();
            editorMessage(b, "Tower " + n._id + " is now " + n.htype + ".");
        }
    } else if (held(b, "b")) {
        if (n.utype == "point") b.addDoor(n);
    } else if (held(b, "v")) {
        startGesture(b, Mode::bridging, n);
        editorMessage(b, "Bridge starting from point " + n._id + ".");
    } else if (held(b, "f")) {
        startGesture(b, Mode::platform_small, n);
    } else if (held(b, "g")) {
        startGesture(b, Mode::platform_big, n);
    } else if (held(b, "k")) {
        startGesture(b, Mode::platform_stairs, n);
    } else if (const int side = heldSide(b)) {
        editorAddStartingSquad(b, n, side);
    } else {
        startGesture(b, Mode::connecting, n);
    }
}

void touchMarker(screenGame& b, StuffMarker& marker)
{
    if (held(b, "leftShift") || held(b, "rightShift")) {
        // Left Shift grows the prop by one and right Shift shrinks it; with both held it grows.
        marker.scale += held(b, "leftShift") ? 1 : -1;
        refreshStuffMarker(b, marker);
    } else if (held(b, "leftControl")) {
        // The name is copied and the message made before the removal, after which the marker
        // shouldn't be read.
        std::string kind = marker.obj->utype;
        std::transform(kind.begin(), kind.end(), kind.begin(),
                       [](unsigned char c) { return std::toupper(c); });
        editorMessage(b, "Stuff " + kind + " removed.");
        removeStuffByEditorPoint(b, marker);
    } else {
        b.map_editor.mode = Mode::moving;
        // This is a strong reference, so the marker outlives its removal from the layer during a
        // drag; moved asks removed() before it uses it.
        b.map_editor.marker = std::static_pointer_cast<StuffMarker>(marker.shared_from_this());
    }
}

// A line from the start to the node near the finger (yellow) or to the finger (the other colour).
void pointAtNode(screenGame& b, BattleNode& from, engine::Point p, engine::Color found,
                 engine::Color searching)
{
    engine::Group& preview = newPreview(b);
    // The starting node is left out of the search, so it can't be linked to itself.
    if (BattleNode* q = nodeNear(b, p, 15 / scaleOf(b), &from)) {
        line(preview, at(from), at(*q), found, 4);
        editorMessage(b, "Release Mouse to connect to " + q->_id);
    } else {
        line(preview, at(from), p, searching, 4);
        editorMessage(b, "Drag Mouse to nearest Point");
    }
}

// Works in two stages told apart by the number of picked ends: with one end it looks for the
// second, and with two it looks for the tower that controls the bridge. Nothing is added to the
// map until ended runs.
void moveBridging(screenGame& b, engine::Point p)
{
    MapEditor& ed = b.map_editor;
    const double r = 30 / scaleOf(b);
    const std::vector<BattleNode*> ends = liveOutline(ed);
    if (ends.empty()) return;
    engine::Group& preview = newPreview(b);
    BattleNode& a = *ends.front();
    if (ends.size() == 1) {
        BattleNode* q = nodeNear(b, p, r, &a);
        if (!q) {
            line(preview, at(a), p, kMagenta, 4);
            editorMessage(b, "Bridge from point " + a._id + " to ???");
            return;
        }
        line(preview, at(a), at(*q), kYellow, 4);
        editorMessage(b, "Bridge from point " + a._id + " to " + q->_id);
        // A quarter of the squared radius is half the distance: at scale 1 a node is shown from 30
        // units and taken from 15. Once taken, the second end stays for the rest of the gesture.
        if (squared(at(*q), p) < r * r / 4) ed.outline.push_back(b.nodePtr(*q));
        return;
    }
    BattleNode& c = *ends[1];
    const std::string name = "Bridge from point " + a._id + " to " + c._id + ".";
    line(preview, at(a), at(c), kMagenta, 6);
    const engine::Point mid{(a.x + c.x) / 2, (a.y + c.y) / 2};
    if (Hive* hive = b.getNearestHive(p.x, p.y, -1, false, r).hive) {
        ed.controller = b.nodePtr(*hive);
        line(preview, mid, at(*hive), kYellow, 4);
        editorMessage(b, name + " Controlled by " + hive->_id + "?");
    } else {
        // Moving off the tower forgets it, so lifting the finger in the open adds no bridge.
        ed.controller.reset();
        line(preview, mid, p, kMagenta, 4);
        editorMessage(b, name + " Controlled by ???");
    }
}

void moveWalling(screenGame& b, engine::Point p)
{
    MapEditor& ed = b.map_editor;
    const double r = 20 / scaleOf(b);
    std::vector<BattleNode*> corners = liveOutline(ed);
    if (corners.empty()) return;
    engine::Group& preview = newPreview(b);
    BattleNode* q = nodeNear(b, p, r, nullptr);
    // As with bridges, half the reach is needed to take a corner: at scale 1 it is shown within 20
    // units and taken within 10.
    const bool close = q && squared(at(*q), p) < r * r / 4;
    engine::Color rubber = kMagenta;
    // Back at the first corner the room can close, but only with three corners or more; with fewer
    // the next branch treats it as already used.
    if (q && q == corners.front() && corners.size() > 2) {
        rubber = kGreen;
        if (close) {
            // The gesture ends before the room is added; corners is a local copy and survives
            // that, but the preview group is gone, hence the return. The mode is now none, so the
            // rest of this touch does nothing.
            endGesture(ed);
            editorAddRoom(b, corners);
            return;
        }
    } else if (q && std::find(corners.begin(), corners.end(), q) != corners.end()) {
        // A corner can't be taken twice. The rubber line is therefore also red while the finger is
        // still near the corner it has just picked.
        rubber = kRed;
    } else if (q && close) {
        // Added to the stored outline for the next moves and to the local copy, so that this
        // preview already shows it.
        ed.outline.push_back(b.nodePtr(*q));
        corners.push_back(q);
    } else if (q) {
        line(preview, p, at(*q), kYellow, 4);
        rubber = kYellow;
    }
    auto outline = preview.add<engine::Line>();
    for (const BattleNode* n : corners) outline->append(n->x, n->y);
    outline->strokeColor = kMagenta;
    outline->strokeWidth = 6;
    line(preview, at(*corners.back()), p, rubber, 4);
}

void moved(screenGame& b, engine::Point p)
{
    MapEditor& ed = b.map_editor;
    const auto start = ed.start.lock();
    switch (ed.mode) {
    case Mode::moving:
        if (ed.marker && !ed.marker->removed()) {
            ed.marker->x = p.x;
            ed.marker->y = p.y;
            refreshStuffMarker(b, *ed.marker);
        }
        break;
    case Mode::connecting:
        if (!start) break;
        // Shift is read at every move: without it the node itself follows the finger, with it a
        // link is drawn instead. The picture is moved along by hand here, while the node's
        // connections are redrawn in ended.
        if (!held(b, "leftShift")) {
            start->x = p.x;
            start->y = p.y;
            if (start->view) {
                start->view->x = p.x;
                start->view->y = p.y;
            }
            break;
        }
        pointAtNode(b, *start, p, kYellow, kMagenta);
        break;
    case Mode::lighting:
        if (start) pointAtNode(b, *start, p, kYellow, kMagenta);
        break;
    case Mode::platform_small:
    case Mode::platform_big:
    case Mode::platform_stairs:
        if (start) pointAtNode(b, *start, p, kOlive, kPurple);
        break;
    case Mode::bridging:
        moveBridging(b, p);
        break;
    case Mode::walling:
        moveWalling(b, p);
        break;
    case Mode::none:
        break;
    }
}

void ended(screenGame& b, engine::Point p)
{
    MapEditor& ed = b.map_editor;
    const auto start = ed.start.lock();
    // The reach is 20 here against 15 in the preview, so a finger that slips a little while
    // lifting still finds its node. A found q also means that start is alive, which the cases
    // below count on when they use *start.
    BattleNode* q = start && !start->dead ? nodeNear(b, p, 20 / scaleOf(b), start.get()) : nullptr;
    switch (ed.mode) {
    case Mode::bridging: {
        const std::vector<BattleNode*> ends = liveOutline(ed);
        const auto hive = ed.controller.lock();
        // An incomplete bridge is dropped without a message, and the gesture is still cleared
        // below the switch.
        if (ends.size() < 2 || !hive || hive->dead) break;
        editorMessage(b, "Added Bridge from point " + ends[0]->_id + " to " + ends[1]->_id +
                             ". Controlled by " + hive->_id + ".");
        editorAddBridge(b, *hive, *ends[0], *ends[1]);
        break;
    }
    case Mode::lighting:
        if (q) editorAddLight(b, *q, *start);
        b.redrawConnections();
        break;
    case Mode::connecting:
        // Shift must still be down when the finger lifts. Without it this was a move of the node,
        // and only the redraw is needed.
        if (q && held(b, "leftShift")) b.addConnection(*q, *start);
        b.redrawConnections();
        refreshEditorBar(b);
        break;
    case Mode::platform_small:
    case Mode::platform_big:
    case Mode::platform_stairs:
        if (q)
            editorAddPlatform(b, *start, *q,
                              ed.mode == Mode::platform_small ? "small"
                              : ed.mode == Mode::platform_big ? "big"
                                                              : "stairs");
        break;
    // Walling adds its room in moveWalling, so an outline still open here is discarded; a dragged
    // marker already has its new place.
    default:
        break;
    }
    // This comes last because the cases above still read the mode, the start and the controller.
    endGesture(ed);
}

} // namespace

std::string editorUnitName(const screenGame& b, const std::string& type)
{
    // Commanders' units go by the commander's name; the others have none but their id.
    const std::string key = "commander_name_" + type;
    const std::string name = b.hooks.get_txt ? b.hooks.get_txt(key) : key;
    // When the lookup hands the key back, or there is no hook, there is no commander's name and
    // the type's id is shown.
    return name == key ? type : name;
}

// Returns true when the editor took the touch. A touch that began on empty ground returns false,
// and so do its later moves and its end, because touching stays false.
bool editorTouch(screenGame& b, const engine::TouchEvent& e)
{
    MapEditor& ed = b.map_editor;
    const engine::Point p = worldPoint(b, e.x, e.y);
    if (e.phase == engine::TouchPhase::began) {
        // A gesture whose end never arrived is cleared here, and a title being typed is kept,
        // before the new touch is looked at.
        endGesture(ed);
        editorEndTitle(b, true);
        ed.touching = false;
        // A palette ball in flight, or a tap on the bar: no gesture on the world.
        if (ed.touchTar || pickButton(ed.buttons, e.x, e.y)) return ed.touching = true;
        // A gesture on a node or a marker may change the map (a tap that changes nothing counts).
        if (BattleNode* n = nodeNear(b, p, 15 / scaleOf(b), nullptr)) {
            ed.unsaved = true;
            touchNode(b, *n);
            return ed.touching = true;
        }
        // Nodes are tried first, so where a node and a prop marker are both in reach the node gets
        // the touch.
        if (StuffMarker* marker = getNearestStuff(b, p.x, p.y, 15 / scaleOf(b))) {
            ed.unsaved = true;
            touchMarker(b, *marker);
            return ed.touching = true;
        }
        return false;
    }
    if (!ed.touching) return false;
    if (e.phase == engine::TouchPhase::moved) {
        moved(b, p);
    } else {
        // Every phase other than began and moved comes here and finishes the gesture.
        ended(b, p);
        ed.touching = false;
    }
    return true;
}

void editorKey(screenGame& b, const engine::KeyEvent& e)
{
    static const std::map<std::string, std::string> messages = {
        {"leftShift", "Pick Point to connect."},    {"leftControl", "Click on Anything to remove it."},
        {"c", "Click on any Tower to change it."},  {"v", "Pick a starting point for Bridge."},
        {"b", "Click on any Point to add a Door."},
    };
    std::string text;
    if (e.phase == "down") {
        if (const auto it = messages.find(e.keyName); it != messages.end()) text = it->second;
        // '4' - '0' gives 4; 0 stands for a key that isn't a side, in the same range as heldSide.
        const int side =
            e.keyName.size() == 1 && e.keyName[0] >= '1' && e.keyName[0] <= '8' ? e.keyName[0] - '0' : 0;
        if (side) {
            // A side without a light type gets no hint, matching editorAddStartingSquad, which
            // places nothing for it.
            if (const std::optional<std::string> type = lightTypeOf(b, side))
                text = "Click on any Point to add a squad of " + editorUnitName(b, *type) +
                       " (10) for team " + std::to_string(side) + ".";
        }
    }
    // The text is empty on a release and for keys without a hint, so the hint lasts no longer than
    // its key is held.
    editorMessage(b, text);
}

} // namespace game
