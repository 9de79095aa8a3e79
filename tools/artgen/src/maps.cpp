#include "Families.h"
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

constexpr int kW = 2048, kH = 1024;

struct Node
{
    std::string id, utype;
    double x = 0, y = 0;
};

struct MapDoc
{
    int number = 0;
    std::string domain;
    std::vector<Node> nodes;
    std::vector<std::pair<size_t, size_t>> roads; // node indexes, each road once
};

std::string idText(const nlohmann::json& v)
{
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number_integer()) return std::to_string(v.get<long long>());
    return {};
}

// "map<N>.json" with N made of digits only; 0 when the name is anything else.
int mapNumber(const std::string& name)
{
    if (name.size() < 9 || name.rfind("map", 0) != 0 || name.substr(name.size() - 5) != ".json") return 0;
    const std::string digits = name.substr(3, name.size() - 8);
    if (digits.empty() || digits.size() > 3 || !std::all_of(digits.begin(), digits.end(), ::isdigit))
        return 0;
    return std::stoi(digits);
}

MapDoc readMap(const std::filesystem::path& file, int number)
{
    std::ifstream in(file);
    const auto doc = nlohmann::json::parse(in);
    MapDoc m;
    m.number = number;
    if (doc.contains("domain") && doc["domain"].is_string()) m.domain = doc["domain"];
    std::map<std::string, size_t> index;
    const auto nodes = doc.value("nodes", nlohmann::json::array());
    for (const auto& n : nodes) {
        if (!n.is_object() || !n.contains("x") || !n.contains("y") || !n["x"].is_number() ||
            !n["y"].is_number())
            continue;
        Node node{idText(n.value("id", nlohmann::json())), n.value("utype", std::string("point")), n["x"],
                  n["y"]};
        if (node.id.empty() || index.count(node.id)) continue;
        index[node.id] = m.nodes.size();
        m.nodes.push_back(node);
    }
    std::set<std::pair<size_t, size_t>> seen;
    for (const auto& n : nodes) {
        if (!n.is_object()) continue;
        const auto from = index.find(idText(n.value("id", nlohmann::json())));
        if (from == index.end() || !n.contains("neighbors") || !n["neighbors"].is_array()) continue;
        for (const auto& nb : n["neighbors"]) {
            const auto to = index.find(idText(nb));
            if (to == index.end() || to->second == from->second) continue;
            const auto key = std::minmax(from->second, to->second);
            if (seen.insert(key).second) m.roads.push_back(key);
        }
    }
    return m;
}

double segmentDistance(double px, double py, const Node& a, const Node& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    const double t = len2 > 0 ? std::clamp(((px - a.x) * dx + (py - a.y) * dy) / len2, 0.0, 1.0) : 0;
    return std::hypot(px - a.x - t * dx, py - a.y - t * dy);
}

bool clearOfPlay(const MapDoc& m, double x, double y, double roadGap, double nodeGap)
{
    for (const auto& n : m.nodes)
        if (std::hypot(n.x - x, n.y - y) < nodeGap) return false;
    for (const auto& [a, b] : m.roads)
        if (segmentDistance(x, y, m.nodes[a], m.nodes[b]) < roadGap) return false;
    return true;
}

void roadPass(cairo_t* cr, const MapDoc& m, Rgb c, double width, bool dashed)
{
    if (dashed) {
        const double dash[] = {18, 22};
        cairo_set_dash(cr, dash, 2, 0);
    }
    for (const auto& [a, b] : m.roads) {
        cairo_move_to(cr, m.nodes[a].x, m.nodes[a].y);
        cairo_line_to(cr, m.nodes[b].x, m.nodes[b].y);
        strokeOnly(cr, c, width);
    }
    cairo_set_dash(cr, nullptr, 0, 0);
}

void paintBackground(cairo_t* cr, const MapDoc& m, const Biome& b, engine::Random& rnd)
{
    setColor(cr, b.near);
    cairo_paint(cr);
    for (int i = 0; i < 90; ++i) {
        const Rgb c = i % 3 == 0 ? b.mid : i % 3 == 1 ? shade(b.near, 1.08) : shade(b.near, 0.92);
        groundPatch(cr, rnd.next() * kW, rnd.next() * kH, 60 + rnd.next() * 160, withAlpha(c, 0.45));
    }
    for (int i = 0; i < 600; ++i)
        circle(cr, rnd.next() * kW, rnd.next() * kH, 1.5 + rnd.next() * 2.5,
               withAlpha(shade(b.near, 0.8), 0.5), 0);

    // Roads, then the pads under every node so the node stands on paving.
    roadPass(cr, m, grey(0, 0.22), 46, false);
    roadPass(cr, m, shade(b.road, 0.6), 36, false);
    roadPass(cr, m, b.road, 28, false);
    roadPass(cr, m, withAlpha(shade(b.road, 1.3), 0.8), 3, true);
    for (const auto& n : m.nodes) {
        if (n.utype == "hive") {
            ellipse(cr, n.x, n.y, 62, 30, shade(b.road, 0.6), 0);
            ellipse(cr, n.x, n.y, 56, 26, b.road, 0);
            pathEllipse(cr, n.x, n.y, 44, 19);
            strokeOnly(cr, withAlpha(shade(b.road, 1.3), 0.8), 3);
        } else if (n.utype == "magnet") {
            ellipse(cr, n.x, n.y, 30, 15, shade(b.road, 0.7), 3);
        } else {
            ellipse(cr, n.x, n.y, 22, 12, b.road, 0);
        }
    }

    // Scenery away from roads and nodes, drawn from the top down so nearer items overlap.
    struct Spot
    {
        double x, y, s;
    };
    std::vector<Spot> spots;
    for (int tries = 0; tries < 1500 && spots.size() < 55; ++tries) {
        const double x = 30 + rnd.next() * (kW - 60), y = 60 + rnd.next() * (kH - 80),
                     s = 1.1 + rnd.next() * 0.7;
        // The whole height of the item stays off the roads and the nodes.
        bool clear = true;
        for (int k = 0; k <= 4 && clear; ++k) clear = clearOfPlay(m, x, y - k * 25 * s, 50, 120);
        if (clear) spots.push_back({x, y, s});
    }
    std::sort(spots.begin(), spots.end(), [](const Spot& p, const Spot& q) { return p.y < q.y; });
    for (const auto& sp : spots) drawSceneryItem(cr, b, sp.x, sp.y, sp.s, rnd);

    // Darker edges frame the field.
    cairo_pattern_t* p =
        cairo_pattern_create_radial(kW / 2.0, kH / 2.0, kH * 0.45, kW / 2.0, kH / 2.0, kW * 0.62);
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0.35);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
}

// A node's picture (hive, squad, flag, barrier text) reaches about 180 units up and 60 sideways.
bool hidesNode(const MapDoc& m, double x, double y, double r)
{
    for (const auto& n : m.nodes)
        if (x + r > n.x - 70 && x - r < n.x + 70 && y + r > n.y - 190 && y - r < n.y + 40) return true;
    return false;
}

void leafCluster(cairo_t* cr, double x, double y, double r, Rgb leaf, engine::Random& rnd)
{
    for (int i = 0; i < 7; ++i) {
        const double a = rnd.next() * 2 * M_PI, d = rnd.next() * r * 0.55;
        circle(cr, x + std::cos(a) * d, y + std::sin(a) * d, r * (0.3 + 0.2 * rnd.next()),
               shade(leaf, 0.8 + 0.3 * rnd.next()), 3);
    }
}

// A steel beam hanging in from the top edge, for the built-up domains.
void girder(cairo_t* cr, double x, double r, engine::Random& rnd)
{
    const double a = (rnd.next() - 0.5) * 0.8, len = r * 1.6;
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
    const Rgb leaf = b.id == "jungle" || b.id == "oriental" ? b.accent : shade(b.far, 0.8);
    int placed = 0;
    for (int tries = 0; tries < 200 && placed < 7; ++tries) {
        const bool top = rnd.next() < 0.5;
        const double x = rnd.next() * kW, y = top ? rnd.next() * 40 : kH - rnd.next() * 40;
        const double r = 70 + rnd.next() * 50;
        // Keep the whole decoration, not only its anchor, away from what a node shows.
        if (top ? hidesNode(m, x, y + r * 0.4, r * 1.3) : hidesNode(m, x, y - 70, 140)) continue;
        if (!top)
            drawSceneryItem(cr, b, x, y + r * 0.3, 2.6, rnd);
        else if (built)
            girder(cr, x, r, rnd);
        else
            leafCluster(cr, x, y, r, leaf, rnd);
        ++placed;
    }
}

} // namespace

bool drawMap(Output& out, const std::filesystem::path& file)
{
    const int n = mapNumber(file.filename().string());
    if (n <= 0) return false;
    const MapDoc m = readMap(file, n);
    const Biome& b = biomeOf(m.domain);
    engine::Random rnd(0x6d6170ULL * 1000 + n);
    Canvas back(kW, kH);
    paintBackground(back.cr(), m, b, rnd);
    out.png("maps/map" + std::to_string(n) + ".png", back);
    Canvas front(kW, kH);
    paintFront(front.cr(), m, b, rnd);
    out.png("maps/map" + std::to_string(n) + "_front.png", front);
    return true;
}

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
