/*
 * Turns a map's JSON document into two pictures of equal size: a background with ground, roads and
 * scenery, and a front layer of decorations along the top and bottom edges. Parsing comes first
 * and replaces node ids by positions in m.nodes, dropping links that lead nowhere, so the painters
 * index nodes without checks. One generator, seeded with the map's number, serves the background
 * and then the front; an added or removed draw therefore shifts whatever is drawn after it. The
 * entry points at the end find the documents by file name, draw them in order of number and list
 * the picture names.
 */
#include "Families.h"
#include "Ground.h"
#include "MapDoc.h"
#include "Palette.h"
#include "Scenery.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace artgen {

namespace {

// Node coordinates are used unscaled, so this is the size of the map's own space as well as of the
// canvases.
constexpr int kW = 2048, kH = 1024;

// Whole numbers and strings end up alike, so 7 and "7" name the same node. Anything else gives an
// empty text, which parseMap() refuses as a node id.
std::string idText(const nlohmann::json& v)
{
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number_integer()) return std::to_string(v.get<long long>());
    return {};
}

// Anything but an array gives an empty list. An entry that is no id stays in as an empty text, so
// the length is kept and the entry fails later, at the lookup.
std::vector<std::string> idList(const nlohmann::json& v)
{
    std::vector<std::string> ids;
    if (v.is_array())
        for (const auto& e : v) ids.push_back(idText(e));
    return ids;
}

// Returns the distance to the nearest road and, if asked, passes back the one to the nearest node
// that isn't bare. Both start at 1e9, so a map without roads or such nodes counts as far from
// everything.
double distanceToPlay(const MapDoc& m, double x, double y, double* nodeDistance = nullptr)
{
    double road = 1e9, node = 1e9;
    for (const MapNode& n : m.nodes)
        if (!n.bare) node = std::min(node, std::hypot(n.x - x, n.y - y));
    for (const auto& [a, b] : m.roads) road = std::min(road, segmentDistance(x, y, m.nodes[a], m.nodes[b]));
    if (nodeDistance) *nodeDistance = node;
    return road;
}

// Where the scripted scenes of some maps show (a hanging sign, its chains, molten metal, the
// octopus, the flames, the ship's course): no scenery is drawn there.
struct Area
{
    double x0, y0, x1, y1;
};
// Each area is given as left, top, right, bottom under its map number. The table is built on the
// first call and serves both the background's and the front's checks.
const std::map<int, std::vector<Area>>& sceneAreas()
{
    static const std::map<int, std::vector<Area>> areas = {
        {17, {{880, 320, 1170, 470}}},  {19, {{440, 120, 1610, 300}, {940, 220, 1110, 800}}},
        {21, {{780, 440, 1260, 1024}}}, {36, {{760, 0, 1290, 200}}},
        {44, {{740, 40, 1220, 680}}},   {45, {{860, 0, 1190, 330}}},
    };
    return areas;
}

// Tests a single point, so a caller placing something tall has to probe several. The caller picks
// the gaps to roads and nodes; those to bridges, rails and platforms are fixed here.
bool clearOfPlay(const MapDoc& m, double x, double y, double roadGap, double nodeGap)
{
    if (const auto it = sceneAreas().find(m.number); it != sceneAreas().end())
        for (const Area& a : it->second)
            if (x > a.x0 && x < a.x1 && y > a.y0 && y < a.y1) return false;
    double node = 0;
    if (distanceToPlay(m, x, y, &node) < roadGap || node < nodeGap) return false;
    for (const auto& [a, b] : m.bridges)
        if (segmentDistance(x, y, m.nodes[a], m.nodes[b]) < 190) return false;
    // Tracks cross the whole width, so the height alone decides.
    for (double rail : m.rails)
        if (std::abs(y - rail) < 40) return false;
    for (const MapDoc::Platform& p : m.platforms)
        if (segmentDistance(x, y, m.nodes[p.a], m.nodes[p.b]) < 60) return false;
    return true;
}

void rails(cairo_t* cr, const MapDoc& m)
{
    for (double y : m.rails) {
        // Sleepers come first, one every 26 units and centred on y, because the two rails lie on
        // top of them. Each rail follows its own shadow for the same reason.
        for (double x = 6; x < kW; x += 26) roundRect(cr, x, y - 14, 10, 28, 2, rgb255(90, 64, 44), 0);
        for (double dy : {-8.0, 8.0}) {
            line(cr, 0, y + dy + 1.5, kW, y + dy + 1.5, grey(0, 0.35), 4);
            line(cr, 0, y + dy, kW, y + dy, grey(0.7), 3);
        }
    }
}

// A room's floor under the fog, walled round; the roads painted later cut the doorways.
void rooms(cairo_t* cr, const MapDoc& m, const Biome& b)
{
    for (const auto& corners : m.rooms) {
        cairo_new_path(cr);
        for (std::size_t i : corners) cairo_line_to(cr, m.nodes[i].x, m.nodes[i].y);
        cairo_close_path(cr);
        setColor(cr, withAlpha(shade(b.near, 0.7), 0.7));
        // The outline has to survive the fill, since the wall is stroked along the same path.
        cairo_fill_preserve(cr);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        strokeOnly(cr, shade(b.road, 0.4), 14);
    }
}

// The editor's platforms: dark slabs with a lit top edge; stairs with their steps.
void platforms(cairo_t* cr, const MapDoc& m, const Biome& b)
{
    for (const MapDoc::Platform& p : m.platforms) {
        const MapNode &from = m.nodes[p.a], &to = m.nodes[p.b];
        // Stairs have a fixed width here, whatever thickness the document's entry was given.
        const double w = p.stairs ? 8 : p.thickness;
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        line(cr, from.x, from.y + 3, to.x, to.y + 3, grey(0, 0.35), w + 4);
        line(cr, from.x, from.y, to.x, to.y, shade(b.road, 0.45), w);
        // Moved up by half the width less 1, the 2 wide highlight lies just inside the upper edge:
        // 8 above the centre line for a slab of 18.
        line(cr, from.x, from.y - w / 2 + 1, to.x, to.y - w / 2 + 1, shade(b.road, 1.3), 2);
        if (!p.stairs) continue;
        // One step per 9 units, both ends left out: a flight of 90 gives n = 10 and nine steps.
        // Below 18 units n is 0 or 1 and the loop doesn't run, so there is no division by zero.
        const int n = static_cast<int>(std::hypot(to.x - from.x, to.y - from.y) / 9);
        for (int i = 1; i < n; ++i) {
            const double x = from.x + (to.x - from.x) * i / n, y = from.y + (to.y - from.y) * i / n - 6;
            roundRect(cr, x - 5, y - 5, 10, 10, 1, shade(b.road, 0.6), 1.5);
        }
    }
}

// The order of the calls is the layering: gaps cover rails and rooms, roads cross the gaps, and
// the edge shading goes over everything. paintField() gets the generator first, so a change in its
// draws moves the scenery too.
void paintBackground(cairo_t* cr, const MapDoc& m, const Biome& b, engine::Random& rnd)
{
    paintField(cr, m, b, rnd);
    rails(cr, m);
    rooms(cr, m, b);
    // A gap stops short of the other nodes near the bridge, which stand on dry ground.
    for (const auto& [a, c] : m.bridges) {
        // The reach is measured from the middle of the bridge, less a margin of 80: a nearest
        // other node at 300 gives 220. It goes negative if that node is closer than 80 and stays
        // 1e9 if there is none.
        const double mx = (m.nodes[a].x + m.nodes[c].x) / 2, my = (m.nodes[a].y + m.nodes[c].y) / 2;
        double reach = 1e9;
        for (std::size_t i = 0; i < m.nodes.size(); ++i)
            if (i != a && i != c && !m.nodes[i].bare)
                reach = std::min(reach, std::hypot(m.nodes[i].x - mx, m.nodes[i].y - my) - 80);
        paintGap(cr, b, m.nodes[a], m.nodes[c], reach);
    }
    paintRoads(cr, m, b);
    platforms(cr, m, b);

    // Scenery away from roads and nodes (on the sea, on the shore of the islands), drawn from
    // the top down so nearer items overlap.
    struct Spot
    {
        double x, y, s;
    };
    std::vector<Spot> spots;
    const bool sea = b.id == "sea";
    const std::size_t wanted = b.id == "jungle" ? 80 : sea ? 30 : 50;
    // The wanted number is a ceiling: on a crowded map the tries run out first and fewer items
    // appear. Spots aren't tested against each other, so items may overlap.
    for (int tries = 0; tries < 2500 && spots.size() < wanted; ++tries) {
        // Declarators are evaluated from left to right, which fixes the order in which x, y and s
        // take their draws.
        const double x = 30 + rnd.next() * (kW - 60), y = 60 + rnd.next() * (kH - 80),
                     s = sea ? 0.9 + rnd.next() * 0.3 : 1.1 + rnd.next() * 0.7;
        // The whole height of the item stays off the roads and the nodes.
        bool clear = true;
        // Probes five points from the foot up to 100 * s. At s = 1.5 they lie 0, 37.5, 75, 112.5
        // and 150 above it.
        for (int k = 0; k <= 4 && clear; ++k) clear = clearOfPlay(m, x, y - k * 25 * s, 50, 120);
        // The probes already keep the foot at least 50 from a road, so at sea it lands between 50
        // and 80 from one.
        if (clear && sea) clear = distanceToPlay(m, x, y) < 80;
        if (clear) spots.push_back({x, y, s});
    }
    std::sort(spots.begin(), spots.end(), [](const Spot& p, const Spot& q) { return p.y < q.y; });
    // All spots are settled before the items take their own draws. A changed item may thus alter
    // later items and the front, but not where the scenery stands.
    for (const auto& sp : spots) drawSceneryItem(cr, b, sp.x, sp.y, sp.s, rnd);

    // Darker edges frame the field.
    cairo_pattern_t* p =
        cairo_pattern_create_radial(kW / 2.0, kH / 2.0, kH * 0.45, kW / 2.0, kH / 2.0, kW * 0.62);
    // The corners are about 1145 from the middle, some 85 percent of the way from the inner radius
    // of 461 to the outer 1270, and so get an alpha near 0.3.
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0.35);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
}
// A node's picture (hive, squad, flag, barrier text) reaches about 180 units up and 60 sideways;
// the front picture also keeps off the map's scripted scenes, which lie below it.
bool hidesNode(const MapDoc& m, double x, double y, double r)
{
    // Tests a square of half side r around the point against each node's box. For a node at (500,
    // 500) that box spans x 430 to 570 and y 310 to 540; touching sides don't count as overlap.
    for (const auto& n : m.nodes)
        if (!n.bare && x + r > n.x - 70 && x - r < n.x + 70 && y + r > n.y - 190 && y - r < n.y + 40)
            return true;
    if (const auto it = sceneAreas().find(m.number); it != sceneAreas().end())
        for (const Area& a : it->second)
            if (x + r > a.x0 && x - r < a.x1 && y + r > a.y0 && y - r < a.y1) return true;
    return false;
}

// Blobs sit up to 0.55 r from the centre with a radius of up to 0.5 r, so the cluster reaches
// about 1.05 r sideways and down, less than paintFront() keeps clear.
void leafCluster(cairo_t* cr, double x, double y, double r, Rgb leaf, engine::Random& rnd)
{
    for (int i = 0; i < 7; ++i) {
        // One draw per call's arguments (compilers order those differently), last value first.
        const double a = rnd.next() * 2 * M_PI, d = rnd.next() * r * 0.55, tone = 0.8 + 0.3 * rnd.next();
        circle(cr, x + std::cos(a) * d, y + std::sin(a) * d, r * (0.3 + 0.2 * rnd.next()), shade(leaf, tone),
               3);
    }
}

// A steel beam hanging in from the top edge, for the built-up domains.
void girder(cairo_t* cr, double x, double r, engine::Random& rnd)
{
    const double a = (rnd.next() - 0.5) * 0.8, len = r * 1.6;
    // Without the save and restore, the shift and tilt would carry over to the next decoration.
    // The origin 10 above the canvas hides the beam's upper end.
    cairo_save(cr);
    cairo_translate(cr, x, -10);
    cairo_rotate(cr, a);
    roundRect(cr, -18, 0, 36, len, 4, grey(0.28), 4);
    for (double y = 14; y < len - 10; y += 28) {
        line(cr, -12, y, 12, y + 20, grey(0.45), 4);
        circle(cr, 0, y + 10, 3, grey(0.6), 1.5);
    }
    roundRect(cr, -28, len - 14, 56, 18, 4, grey(0.35), 4);
    cairo_restore(cr);
}

void paintFront(cairo_t* cr, const MapDoc& m, const Biome& b, engine::Random& rnd)
{
    const bool built =
        b.id == "tech" || b.id == "industrial" || b.id == "space" || b.id == "doom" || b.id == "default";
    // Branches hang in over the jungle and the gardens, girders over the built domains; the
    // open domains have nothing overhead.
    const bool leafy = b.id == "jungle" || b.id == "oriental";
    int placed = 0;
    // Stops at seven decorations or after 200 tries, so a map with many nodes near its edges may
    // get fewer.
    for (int tries = 0; tries < 200 && placed < 7; ++tries) {
        // The draw stands first in the condition, so it is taken in every domain, even where
        // nothing can hang from the top.
        const bool top = rnd.next() < 0.5 && (built || leafy);
        const double x = rnd.next() * kW, y = top ? rnd.next() * 40 : kH - rnd.next() * 40;
        const double r = 70 + rnd.next() * 50;
        // Keep the whole decoration, not only its anchor, away from what a node shows.
        if (top ? hidesNode(m, x, y + r * 0.4, r * 1.3) : hidesNode(m, x, y - 70, 140)) continue;
        if (!top)
            drawSceneryItem(cr, b, x, y + r * 0.3, 2.6, rnd);
        else if (built)
            girder(cr, x, r, rnd);
        else
            leafCluster(cr, x, y, r, b.accent, rnd);
        ++placed;
    }
}

} // namespace

// Accepts names such as map12.json and gives 12; 0 means the name is no map's, which makes 0
// unusable as a map number. The length test comes first because the later substr() calls count
// back from the end, and the limit of three digits keeps stoi() in range.
int mapNumber(const std::string& name)
{
    if (name.size() < 9 || name.rfind("map", 0) != 0 || name.substr(name.size() - 5) != ".json") return 0;
    const std::string digits = name.substr(3, name.size() - 8);
    if (digits.empty() || digits.size() > 3 || !std::all_of(digits.begin(), digits.end(), ::isdigit))
        return 0;
    return std::stoi(digits);
}

// parse() throws on malformed text and on the empty stream of a file that couldn't be opened.
// Nothing in drawMap() or drawMaps() catches it, so one such document ends the whole run.
MapDoc readMap(const std::filesystem::path& file, int number)
{
    std::ifstream in(file);
    return parseMap(nlohmann::json::parse(in), number);
}

// Goes over the nodes twice: the first pass fills the index, the second resolves links, as a node
// may name a neighbour that comes later in the list. doc must be a JSON object, since value()
// throws on other types.
MapDoc parseMap(const nlohmann::json& doc, int number)
{
    MapDoc m;
    m.number = number;
    if (doc.contains("domain") && doc["domain"].is_string()) m.domain = doc["domain"];
    std::map<std::string, size_t> index;
    const auto nodes = doc.value("nodes", nlohmann::json::array());
    for (const auto& n : nodes) {
        if (!n.is_object() || !n.contains("x") || !n.contains("y") || !n["x"].is_number() ||
            !n["y"].is_number())
            continue;
        MapNode node{idText(n.value("id", nlohmann::json())), n.value("utype", std::string("point")), n["x"],
                     n["y"]};
        // The first node with an id wins. Skipping here, before the index is touched, keeps index
        // and m.nodes in step.
        if (node.id.empty() || index.count(node.id)) continue;
        // Looks at the node's own list alone: a point that others name as neighbour but that lists
        // none itself is bare too.
        node.bare = node.utype == "point" && idList(n.value("neighbors", nlohmann::json())).empty();
        index[node.id] = m.nodes.size();
        m.nodes.push_back(node);
    }
    // Stores a link once, smaller position first: nodes 5 and 2 give (2, 5) from whichever end
    // they are listed. Unknown ids and links from a node to itself are dropped. The set finds
    // repeats, while the vector keeps the order of first appearance.
    const auto pairOf = [&](const std::string& a, const std::string& b, std::vector<NodePair>& into,
                            std::set<NodePair>& seen) {
        const auto from = index.find(a), to = index.find(b);
        if (from == index.end() || to == index.end() || from->second == to->second) return;
        // minmax() returns references, which hold here because both refer to values inside index
        // and not to temporaries.
        const auto key = std::minmax(from->second, to->second);
        if (seen.insert(key).second) into.push_back(key);
    };
    std::set<NodePair> roads, bridges;
    for (const auto& n : nodes) {
        if (!n.is_object()) continue;
        const std::string id = idText(n.value("id", nlohmann::json()));
        for (const std::string& nb : idList(n.value("neighbors", nlohmann::json())))
            pairOf(id, nb, m.roads, roads);
        for (const auto& pair : n.value("bridges", nlohmann::json::array())) {
            const auto ends = idList(pair);
            if (ends.size() == 2) pairOf(ends[0], ends[1], m.bridges, bridges);
        }
    }
    // Bridge ends count as real nodes even if they list no neighbours. This has to wait until all
    // bridges are known.
    for (const auto& [a, b] : m.bridges) m.nodes[a].bare = m.nodes[b].bare = false;
    for (const auto& r : doc.value("rooms", nlohmann::json::array())) {
        std::vector<std::size_t> corners;
        for (const std::string& id : idList(r.value("points", nlohmann::json())))
            if (index.count(id)) corners.push_back(index[id]);
        // Unknown corners were left out above; with fewer than three there is no area to paint.
        if (corners.size() >= 3) m.rooms.push_back(corners);
    }
    for (const auto& p : doc.value("platforms", nlohmann::json::array())) {
        if (!p.is_object()) continue;
        const auto from = index.find(idText(p.value("a", nlohmann::json())));
        const auto to = index.find(idText(p.value("b", nlohmann::json())));
        const std::string kind = p.value("kind", std::string());
        if (from == index.end() || to == index.end() || from->second == to->second) continue;
        // Stairs get 10 like any kind other than "big", though platforms() draws them with a width
        // of its own.
        m.platforms.push_back({from->second, to->second, kind == "stairs", kind == "big" ? 18.0 : 10.0});
    }
    // The train's height is all that is read, since its track spans the map.
    for (const auto& s : doc.value("stuff", nlohmann::json::array()))
        if (s.is_object() && s.value("utype", std::string()) == "train" && s.contains("y") &&
            s["y"].is_number())
            m.rails.push_back(s["y"].get<double>());
    return m;
}
MapPictures paintMapPictures(const MapDoc& m)
{
    const Biome& b = biomeOf(m.domain);
    // Keep this seed equal to the one in paintMapGround(), so that both start the field from the
    // same state.
    engine::Random rnd(0x6d6170ULL * 1000 + static_cast<unsigned long long>(m.number));
    MapPictures made{Canvas(kW, kH), Canvas(kW, kH)};
    paintBackground(made.background.cr(), m, b, rnd);
    paintFront(made.front.cr(), m, b, rnd);
    return made;
}

// Gives the same ground as the full background, without anything on it. That holds as long as
// paintField() is the first to use the generator in paintBackground() too.
Canvas paintMapGround(const MapDoc& m)
{
    engine::Random rnd(0x6d6170ULL * 1000 + static_cast<unsigned long long>(m.number));
    Canvas ground(kW, kH);
    paintField(ground.cr(), m, biomeOf(m.domain), rnd);
    return ground;
}

// A name that isn't a map's returns false before the file is opened.
bool drawMap(Output& out, const std::filesystem::path& file)
{
    const int n = mapNumber(file.filename().string());
    if (n <= 0) return false;
    const MapPictures pictures = paintMapPictures(readMap(file, n));
    out.png("maps/map" + std::to_string(n) + ".png", pictures.background);
    out.png("maps/map" + std::to_string(n) + "_front.png", pictures.front);
    return true;
}

// A missing directory gives an empty list. Directory iteration has no set order, so the sort by
// number, then path, makes the result repeatable.
std::vector<std::filesystem::path> mapDocuments(const std::filesystem::path& mapsDir)
{
    std::vector<std::pair<int, std::filesystem::path>> numbered;
    if (std::filesystem::is_directory(mapsDir))
        for (const auto& e : std::filesystem::directory_iterator(mapsDir))
            if (const int n = mapNumber(e.path().filename().string()); n > 0 && e.is_regular_file())
                numbered.push_back({n, e.path()});
    std::sort(numbered.begin(), numbered.end());
    std::vector<std::filesystem::path> files;
    for (const auto& [n, path] : numbered) files.push_back(path);
    return files;
}

// Works from the file names alone and opens no document. Its two suffixes have to change together
// with those in drawMap().
std::vector<std::string> mapPictureNames(const std::filesystem::path& mapsDir)
{
    std::vector<std::string> names;
    for (const auto& file : mapDocuments(mapsDir)) {
        const std::string stem = "maps/" + file.stem().string();
        names.push_back(stem + ".png");
        names.push_back(stem + "_front.png");
    }
    return names;
}

int drawMaps(Output& out, const std::filesystem::path& mapsDir)
{
    int drawn = 0;
    for (const auto& file : mapDocuments(mapsDir)) drawn += drawMap(out, file) ? 1 : 0;
    return drawn;
}

} // namespace artgen
