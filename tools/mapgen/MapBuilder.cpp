/*
 * Collects one map's nodes, roads, bridges, rooms, props and starting squads, checks them against
 * the design rules and writes them as JSON. Nodes sit in nodes_ and are found by id through
 * index_; roads, bridges, rooms and squads refer to them by id, so they stay valid while the
 * vector grows. The mirror calls copy only what has been drawn so far, so a design draws one part
 * first, mirrors it, and then adds what should have no twin. Naming an unknown node while drawing
 * throws std::logic_error, whereas problems() lists breaches as text.
 */
#include "MapBuilder.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace mapgen {

namespace {

constexpr int kW = 2048, kH = 1024;
// Twice the mirror line's height of 580. It maps the hives' range onto itself: y 200 goes to 960
// and back, so a mirrored hive stays within its limits.
constexpr int kMirrorY = 1160; // hives stand at y 200..960

// The light units the sides' records name before the battle replaces them (the player's by the
// light commander, the computer sides' by their domain's).
std::string lightOf(const std::string& domain, int gid)
{
    // Side 2 gets the domain's own unit, and so does side 3 except in doom and alien. The others
    // go by their number, capped at 6: in sea side 3 gets l4, in doom it gets l3, and side 8 gets
    // l6 anywhere. For the sides that are looked up, a domain not in the table throws.
    static const std::map<std::string, std::string> light = {
        {"jungle", "l1"},   {"toxic", "l3"},      {"desert", "l1"}, {"tech", "l2"}, {"sea", "l4"},
        {"oriental", "l2"}, {"industrial", "l3"}, {"space", "l4"},  {"doom", "l6"}, {"alien", "l5"}};
    const bool hasSister = domain != "doom" && domain != "alien";
    if (gid == 2 || (gid == 3 && hasSister)) return light.at(domain);
    return "l" + std::to_string(std::min(gid, 6));
}

// The sign tells on which side of the line from o through a the point b lies; 0 means it is on the
// line.
double cross(Pt o, Pt a, Pt b)
{
    return double(a.x - o.x) * (b.y - o.y) - double(a.y - o.y) * (b.x - o.x);
}

// Proper crossing of segments ab and cd (touching ends do not count).
bool crosses(Pt a, Pt b, Pt c, Pt d)
{
    // Each segment must have its ends strictly on both sides of the other. For (0,0)-(10,10) and
    // (0,10)-(10,0) the values are -100, 100, 100, -100, a crossing. Roads that share a node give
    // a zero and do not count, nor do overlapping roads on one line.
    const double d1 = cross(c, d, a), d2 = cross(c, d, b), d3 = cross(a, b, c), d4 = cross(a, b, d);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

double segmentDistance(Pt p, Pt a, Pt b)
{
    const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    // `t` is the place of the nearest point along the segment, held between its ends. For a
    // segment (0,0)-(10,0), the point (5,3) is 3 away, while (13,4) has its t of 1.3 cut to 1 and
    // is 5 away. A segment of no length counts as the point a.
    const double t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0;
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

// Counts the edges that a ray from p towards greater x meets; an odd number means inside.
bool inside(Pt p, const std::vector<Pt>& poly)
{
    bool in = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Pt a = poly[i], b = poly[j];
        // The first test passes only edges whose ends lie on different sides of p's height, so the
        // division never meets a level edge, and a corner at exactly that height is not counted
        // twice for a border passing through it.
        if ((a.y > p.y) != (b.y > p.y) && p.x < double(b.x - a.x) * (p.y - a.y) / double(b.y - a.y) + a.x)
            in = !in;
    }
    return in;
}

// Whether a road runs through the room: a road that only ends on the room's edge (at a door)
// does not.
bool runsThrough(Pt a, Pt b, const std::vector<Pt>& poly)
{
    // Samples 49 points along the road and leaves out both ends, so an end standing on or inside
    // the border does not decide by itself.
    for (int i = 1; i < 50; ++i) {
        const double t = i / 50.0;
        const Pt p{int(std::lround(a.x + (b.x - a.x) * t)), int(std::lround(a.y + (b.y - a.y) * t))};
        if (inside(p, poly)) return true;
    }
    return false;
}

Pt mirroredX(Pt p)
{
    return {kW - p.x, p.y};
}
Pt mirroredY(Pt p)
{
    return {p.x, kMirrorY - p.y};
}
// A half turn about (1024, 580): (100, 300) goes to (1948, 860).
Pt turned(Pt p)
{
    return {kW - p.x, kMirrorY - p.y};
}

std::string where(const Node& n)
{
    return n.id + " (" + std::to_string(n.p.x) + ", " + std::to_string(n.p.y) + ")";
}

} // namespace

MapBuilder::MapBuilder(int number, std::string domain) : number_(number), domain_(std::move(domain)) {}

std::string MapBuilder::add(Pt p, const std::string& utype, const std::string& htype, const std::string& id)
{
    // Without an id the node gets the next free number, passing over those used or reserved: with
    // nextId_ at 4 and "4" reserved it becomes "5", and nextId_ moves to 6. An id given by the
    // caller may be a reserved one.
    std::string name = id;
    if (name.empty()) {
        while (index_.count(std::to_string(nextId_)) || reserved_.count(std::to_string(nextId_))) ++nextId_;
        name = std::to_string(nextId_++);
    }
    if (index_.count(name))
        throw std::logic_error("map" + std::to_string(number_) + ": node " + name + " twice");
    // The size before the push is the new node's position, so this line has to come first.
    index_[name] = nodes_.size();
    nodes_.push_back({name, p, utype, htype, false, false, {}, {}});
    return name;
}

// The reference points into nodes_ and is good only until the next node is added.
Node& MapBuilder::at(const std::string& id)
{
    const auto it = index_.find(id);
    if (it == index_.end()) throw std::logic_error("map" + std::to_string(number_) + ": no node " + id);
    return nodes_[it->second];
}

const Node& MapBuilder::node(const std::string& id) const
{
    // The cast only shares the lookup and its error; at() itself changes nothing.
    return const_cast<MapBuilder*>(this)->at(id);
}

std::string MapBuilder::hive(Pt p, const std::string& htype, const std::string& id)
{
    return add(p, "hive", htype, id);
}
std::string MapBuilder::point(Pt p, const std::string& id)
{
    return add(p, "point", "", id);
}
std::string MapBuilder::door(Pt p, const std::string& id)
{
    const std::string name = add(p, "point", "", id);
    at(name).door = true;
    return name;
}
std::string MapBuilder::magnet(Pt p, const std::string& id)
{
    return add(p, "magnet", "", id);
}

// A point that is not counted among what the map shows: problems() skips it for spacing and for
// roads running underneath, but still wants it within the map's bounds.
std::string MapBuilder::bare(Pt p, const std::string& id)
{
    const std::string name = add(p, "point", "", id);
    at(name).bare = true;
    return name;
}

// Keeps these ids from automatic numbering only from now on. Call it before adding unnamed nodes,
// or one may already hold the number and the later named node throws.
void MapBuilder::reserve(std::initializer_list<const char*> ids)
{
    for (const char* id : ids) reserved_.insert(id);
}

// A road is stored at both of its ends, which mirroring and the checks rely on. Drawing the same
// road again changes nothing.
void MapBuilder::road(const std::string& a, const std::string& b)
{
    Node& na = at(a);
    Node& nb = at(b);
    if (a == b) throw std::logic_error("map" + std::to_string(number_) + ": road from " + a + " to itself");
    if (std::find(na.neighbors.begin(), na.neighbors.end(), b) == na.neighbors.end())
        na.neighbors.push_back(b);
    if (std::find(nb.neighbors.begin(), nb.neighbors.end(), a) == nb.neighbors.end())
        nb.neighbors.push_back(a);
}

// Joins each node to the one after it: a, b, c gives the roads a-b and b-c. Fewer than two ids
// give none.
void MapBuilder::path(std::initializer_list<std::string> ids)
{
    const std::vector<std::string> v(ids);
    for (std::size_t i = 1; i < v.size(); ++i) road(v[i - 1], v[i]);
}

void MapBuilder::bridge(const std::string& hive, const std::string& a, const std::string& b)
{
    // These two lookups only make an unknown end throw before the bridge is stored; the pair
    // itself is kept on the hive alone.
    at(a);
    at(b);
    at(hive).bridges.push_back({a, b});
}

// Makes a new bare node for every corner, whereas roomOn builds the room on nodes that already
// exist.
void MapBuilder::room(const std::vector<Pt>& corners)
{
    Room r;
    for (const Pt& p : corners) r.corners.push_back(bare(p));
    rooms_.push_back(r);
}

void MapBuilder::roomOn(const std::vector<std::string>& corners)
{
    for (const std::string& id : corners) at(id);
    rooms_.push_back({corners});
}

void MapBuilder::prop(const std::string& utype, Pt p, double scale, std::optional<double> vr)
{
    props_.push_back({utype, p, scale, vr});
}

void MapBuilder::start(int gid, const std::string& node, int val)
{
    at(node);
    // The unit type is left empty; document() works it out from the side and the domain.
    units_.push_back({"", gid, val, node});
}

// Changes only the squads present now, mirrored ones included, so it belongs after the starts and
// mirrors it should cover.
void MapBuilder::startSize(int gid, int val)
{
    for (Unit& u : units_)
        if (u.gid == gid) u.val = val;
}

void MapBuilder::mirrorX(const SideMap& sides)
{
    mirror(mirroredX, sides);
}
void MapBuilder::mirrorY(const SideMap& sides)
{
    mirror(mirroredY, sides);
}
void MapBuilder::turn(const SideMap& sides)
{
    mirror(turned, sides);
}

// Copies in a fixed order: nodes first, since the roads, bridges, rooms and squads after them are
// all translated through twins_. A second mirror also copies what the first one made, so a quarter
// of a map can grow into the whole.
void MapBuilder::mirror(Pt (*place)(Pt), const SideMap& sides)
{
    twins_.clear();
    // Fixed before the loop, because add() lengthens nodes_ and the new nodes must not be mirrored
    // in turn. The counts for rooms, props and units below do the same.
    const std::size_t count = nodes_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A copy, not a reference: add() may move the nodes in memory.
        const Node n = nodes_[i];
        const Pt q = place(n.p);
        // A node on the axis is its own twin. Under mirrorX that is any node at x 1024, under turn
        // only one at (1024, 580).
        if (q.x == n.p.x && q.y == n.p.y) {
            twins_[n.id] = n.id;
            continue;
        }
        const std::string id = add(q, n.utype, n.htype, "");
        at(id).door = n.door;
        at(id).bare = n.bare;
        twins_[n.id] = id;
    }
    // The twins' roads join the twins of the old nodes' own roads; roads made here join new
    // nodes to nodes on the axis, so the old lists are taken first.
    const std::vector<Node> old(nodes_.begin(), nodes_.begin() + static_cast<std::ptrdiff_t>(count));
    for (const Node& n : old) {
        // Every old node has an entry in twins_ by now, so these lookups succeed. Each road comes
        // up from both ends, and road() drops the repeat.
        for (const std::string& nb : n.neighbors) road(twins_.at(n.id), twins_.at(nb));
        Node& t = at(twins_.at(n.id));
        for (const auto& [a, b] : n.bridges) {
            const std::pair<std::string, std::string> pair{twins_.at(a), twins_.at(b)};
            // A hive on the axis is its own twin, and its bridge a-b may mirror to b-a. That is
            // the same bridge, so both directions are looked for before adding.
            const std::pair<std::string, std::string> back{pair.second, pair.first};
            if (std::find(t.bridges.begin(), t.bridges.end(), pair) == t.bridges.end() &&
                std::find(t.bridges.begin(), t.bridges.end(), back) == t.bridges.end())
                t.bridges.push_back(pair);
        }
    }
    const std::size_t rooms = rooms_.size();
    for (std::size_t i = 0; i < rooms; ++i) {
        Room r;
        for (const std::string& c : rooms_[i].corners) r.corners.push_back(twins_.at(c));
        // A room lying across the axis mirrors onto its own corners in another order. Comparing
        // sorted copies finds that and keeps the room from being entered twice.
        std::vector<std::string> a = rooms_[i].corners, b = r.corners;
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        if (a != b) rooms_.push_back(r);
    }
    const std::size_t props = props_.size();
    for (std::size_t i = 0; i < props; ++i) {
        Prop p = props_[i];
        const Pt q = place(p.p);
        // Trains, planes and clouds cross the whole map; only their line is mirrored.
        if (p.utype == "train" || p.utype == "plane" || p.utype == "cloud") {
            // mirrorX leaves y alone, so it adds no second line for these; mirrorY and turn do
            // unless y is 580.
            if (q.y == p.p.y) continue;
            p.p.y = q.y;
        } else {
            if (q.x == p.p.x && q.y == p.p.y) continue;
            p.p = q;
        }
        props_.push_back(p);
    }
    const std::size_t units = units_.size();
    for (std::size_t i = 0; i < units; ++i) {
        // Sides not named in the map get no copy. With {1, 2}, a squad of side 1 gives side 2 one
        // of equal size on the twin node.
        const auto side = sides.find(units_[i].gid);
        if (side == sides.end()) continue;
        Unit u = units_[i];
        u.gid = side->second;
        u.node = twins_.at(u.node);
        units_.push_back(u);
    }
}

// Answers for the latest mirror call only, since each one clears the table. A node on the axis
// returns its own id.
std::string MapBuilder::twin(const std::string& id) const
{
    const auto it = twins_.find(id);
    if (it == twins_.end()) throw std::logic_error("map" + std::to_string(number_) + ": no twin of " + id);
    return it->second;
}

// A room is lit by its corners and the nodes inside it, bare points aside, and by both ends of a
// road that runs through it, even when those ends stand outside.
std::vector<std::string> MapBuilder::roomLights(const Room& r) const
{
    std::vector<Pt> poly;
    for (const std::string& c : r.corners) poly.push_back(node(c).p);
    std::set<std::string> lit;
    for (const Node& n : nodes_) {
        if (n.bare) continue;
        const bool isCorner = std::find(r.corners.begin(), r.corners.end(), n.id) != r.corners.end();
        if (isCorner || inside(n.p, poly)) lit.insert(n.id);
        for (const std::string& nb : n.neighbors)
            if (runsThrough(n.p, node(nb).p, poly)) {
                lit.insert(n.id);
                lit.insert(nb);
            }
    }
    // The set orders ids as text, with "10" before "2"; going through nodes_ again returns them in
    // the order they were drawn.
    std::vector<std::string> lights;
    for (const Node& n : nodes_)
        if (lit.count(n.id)) lights.push_back(n.id);
    return lights;
}

// Collects every breach instead of stopping at the first, so one run shows all that a design has
// to change. An empty list means no rule was broken.
std::vector<std::string> MapBuilder::problems() const
{
    std::vector<std::string> out;
    const auto say = [&](const std::string& s) { out.push_back("map" + std::to_string(number_) + ": " + s); };

    std::vector<const Node*> placed; // what the map shows: every node but the bare points
    for (const Node& n : nodes_) {
        if (n.p.x < 20 || n.p.x > kW - 20 || n.p.y < 20 || n.p.y > kH - 20)
            say("node " + where(n) + " off the map");
        if (n.bare) continue;
        placed.push_back(&n);
        if (n.utype == "hive" && (n.p.x < 80 || n.p.x > kW - 80 || n.p.y < 200 || n.p.y > 960))
            say("hive " + where(n) + " too near the edge for its art");
        if (n.neighbors.empty() && n.utype != "hive") say(where(n) + " is on no road");
        if (n.door && n.utype != "point") say("door on " + where(n));
        if (n.utype == "magnet") {
            // A magnet is a dead end off one hive: the computer never steps onto one first.
            if (n.neighbors.size() != 1 || node(n.neighbors[0]).utype != "hive")
                say("magnet " + where(n) + " must hang off exactly one hive");
        }
        // The bridge's ends must differ and must not already be joined by a road.
        for (const auto& [a, b] : n.bridges) {
            if (n.utype != "hive") say("bridge on " + where(n));
            const auto& na = node(a).neighbors;
            if (a == b || std::find(na.begin(), na.end(), b) != na.end())
                say("bridge " + a + "-" + b + " over a road");
        }
    }
    // Spacing for the art: a hive's picture reaches about 200 up and 60 to each side.
    for (std::size_t i = 0; i < placed.size(); ++i)
        for (std::size_t j = i + 1; j < placed.size(); ++j) {
            const Node& a = *placed[i];
            const Node& b = *placed[j];
            const double d = std::hypot(a.p.x - b.p.x, a.p.y - b.p.y);
            const bool hives = a.utype == "hive" && b.utype == "hive";
            if (d < (hives ? 150 : 100)) say(where(a) + " and " + where(b) + " crowd each other");
            // Distance alone would let this through: hives 100 apart sideways and 200 in height
            // are about 224 from each other, yet their pictures overlap.
            if (hives && std::abs(a.p.x - b.p.x) < 110 && std::abs(a.p.y - b.p.y) < 210)
                say("hives " + where(a) + " and " + where(b) + " stand in each other's picture");
        }
    // Roads (and bridges) never cross, and never run under a node they do not join.
    std::vector<std::pair<const Node*, const Node*>> links;
    // Roads are stored at both ends; putting the smaller id first makes both entries equal, so
    // each road enters `links` once. Otherwise every breach along it would be reported twice.
    std::set<std::pair<std::string, std::string>> seen;
    for (const Node& n : nodes_) {
        for (const std::string& nb : n.neighbors)
            if (seen.insert(std::minmax(n.id, nb)).second) links.push_back({&n, &node(nb)});
        for (const auto& [a, b] : n.bridges) links.push_back({&node(a), &node(b)});
    }
    for (std::size_t i = 0; i < links.size(); ++i) {
        const auto [a, b] = links[i];
        for (std::size_t j = i + 1; j < links.size(); ++j) {
            const auto [c, d] = links[j];
            if (crosses(a->p, b->p, c->p, d->p))
                say("road " + a->id + "-" + b->id + " crosses road " + c->id + "-" + d->id);
        }
        // The road's own ends are left out, being at distance 0. Bare points are not in `placed`,
        // so a road may pass close to them.
        for (const Node* n : placed)
            if (n != a && n != b && segmentDistance(n->p, a->p, b->p) < 45)
                say("road " + a->id + "-" + b->id + " runs under " + where(*n));
    }
    for (const Room& r : rooms_) {
        if (r.corners.size() < 3) say("a room needs three corners");
        if (roomLights(r).empty()) say("room at " + where(node(r.corners[0])) + " has nothing to light it");
    }
    for (const Prop& p : props_) {
        if (p.utype == "train" || p.utype == "plane" || p.utype == "cloud") continue;
        // Measured from the prop's position, whatever its scale: at least 110 to a node and,
        // below, 50 to a road or bridge.
        for (const Node* n : placed)
            if (std::hypot(n->p.x - p.p.x, n->p.y - p.p.y) < 110)
                say(p.utype + " at (" + std::to_string(p.p.x) + ", " + std::to_string(p.p.y) +
                    ") stands on " + where(*n));
        for (const auto& [a, b] : links)
            if (segmentDistance(p.p, a->p, b->p) < 50)
                say(p.utype + " at (" + std::to_string(p.p.x) + ", " + std::to_string(p.p.y) + ") on road " +
                    a->id + "-" + b->id);
    }
    std::set<int> sides;
    for (const Unit& u : units_) {
        if (u.gid < 1 || u.gid > 8) say("squad of side " + std::to_string(u.gid));
        sides.insert(u.gid);
    }
    if (!sides.count(1) || !sides.count(2)) say("sides 1 and 2 must both start");
    return out;
}

// Writes the map without running the checks. ordered_json keeps keys in the order they are set, so
// the sequence of these lines is the sequence in the file. Doors, bridges, rooms and props appear
// only where there are any.
nlohmann::ordered_json MapBuilder::document(double domainX, double domainY) const
{
    using J = nlohmann::ordered_json;
    J doc = J::object();
    doc["tag"] = "map" + std::to_string(number_) + "_title";
    doc["domain"] = domain_;
    doc["domainX"] = domainX;
    doc["domainY"] = domainY;
    J nodes = J::array();
    for (const Node& n : nodes_) {
        J j = J::object();
        j["id"] = n.id;
        j["x"] = n.p.x;
        j["y"] = n.p.y;
        j["utype"] = n.utype;
        if (n.utype == "hive") j["htype"] = n.htype;
        if (n.door) j["door"] = true;
        if (!n.bridges.empty()) {
            J pairs = J::array();
            // The array is spelled out because the JSON library can read a brace list of two
            // strings as a key with its value.
            for (const auto& [a, b] : n.bridges) pairs.push_back(J::array({a, b}));
            j["bridges"] = pairs;
        }
        j["neighbors"] = n.neighbors;
        nodes.push_back(j);
    }
    doc["nodes"] = nodes;
    if (!rooms_.empty()) {
        J rooms = J::array();
        // The lights are worked out here from the finished nodes and roads, so anything drawn
        // after the room still counts.
        for (const Room& r : rooms_) rooms.push_back(J{{"points", r.corners}, {"lights", roomLights(r)}});
        doc["rooms"] = rooms;
    }
    if (!props_.empty()) {
        J stuff = J::array();
        for (const Prop& p : props_) {
            J j{{"utype", p.utype}, {"x", p.p.x}, {"y", p.p.y}, {"scale", p.scale}};
            if (p.vr) j["vr"] = *p.vr;
            stuff.push_back(j);
        }
        doc["stuff"] = stuff;
    }
    J units = J::array();
    for (const Unit& u : units_) {
        units.push_back(
            J{{"utype", lightOf(domain_, u.gid)}, {"gid", u.gid}, {"val", u.val}, {"point_id", u.node}});
    }
    doc["units"] = units;
    return doc;
}

} // namespace mapgen
