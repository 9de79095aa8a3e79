#pragma once

// Builds one campaign map document from a designer's layout: nodes placed by hand, roads that
// are always two-way, twins made by mirroring, room lights worked out from the roads, and the
// design rules every shipped map keeps (spacing for the art, no crossing roads, ...).

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace mapgen {

struct Pt
{
    int x = 0, y = 0;
};

struct Node
{
    std::string id;
    Pt p;
    std::string utype; // "point", "hive", "magnet"
    std::string htype; // hives
    bool door = false;
    bool bare = false; // on no road, nothing painted
    std::vector<std::string> neighbors;
    std::vector<std::pair<std::string, std::string>> bridges;
};

struct Room
{
    std::vector<std::string> corners;
};

struct Prop
{
    std::string utype;
    Pt p;
    double scale = 1;
    std::optional<double> vr;
};

struct Unit
{
    std::string utype;
    int gid = 0;
    int val = 20;
    std::string node;
};

// Which side becomes which in a mirrored copy; sides not listed get no twin squads.
using SideMap = std::map<int, int>;

class MapBuilder
{
public:
    MapBuilder(int number, std::string domain);

    int number() const { return number_; }
    const std::string& domain() const { return domain_; }

    // Node makers return the node's id; an empty id takes the next free one.
    std::string hive(Pt p, const std::string& htype = "normal", const std::string& id = "");
    std::string point(Pt p, const std::string& id = "");
    std::string door(Pt p, const std::string& id = "");
    std::string magnet(Pt p, const std::string& id = "");
    // A bare point: on no road and left out of the pictures; a room corner, or a place that a
    // scripted event names.
    std::string bare(Pt p, const std::string& id = "");
    // Ids that scripted events name; automatic ids skip them.
    void reserve(std::initializer_list<const char*> ids);

    void road(const std::string& a, const std::string& b);
    // Roads along a chain of nodes.
    void path(std::initializer_list<std::string> ids);
    void bridge(const std::string& hive, const std::string& a, const std::string& b);
    // A fog room; corners given as places become bare points, corners given as ids are nodes.
    void room(const std::vector<Pt>& corners);
    void roomOn(const std::vector<std::string>& corners);
    void prop(const std::string& utype, Pt p, double scale = 1, std::optional<double> vr = {});
    void start(int gid, const std::string& node, int val = 20);
    // Every starting squad of the side made so far takes the size: how a mirrored map gives one
    // side the edge.
    void startSize(int gid, int val);

    // Twins of everything made so far. Mirror in x: x -> 2048 - x; mirror in y: y -> 1160 - y
    // (the band in which hives stand maps onto itself); turn: both.
    void mirrorX(const SideMap& sides = {{1, 2}, {3, 4}});
    void mirrorY(const SideMap& sides = {{1, 3}, {2, 4}});
    void turn(const SideMap& sides = {{1, 2}, {3, 4}});
    // The twin of a node made by the last mirror (itself when it lies on the axis).
    std::string twin(const std::string& id) const;

    const std::vector<Node>& nodes() const { return nodes_; }
    const Node& node(const std::string& id) const;
    // Breaches of the design rules, one line each; empty when the map is sound.
    std::vector<std::string> problems() const;
    // The map document, with its title key and its place on the domain picture.
    nlohmann::ordered_json document(double domainX, double domainY) const;

private:
    std::string add(Pt p, const std::string& utype, const std::string& htype, const std::string& id);
    Node& at(const std::string& id);
    void mirror(Pt (*place)(Pt), const SideMap& sides);
    std::vector<std::string> roomLights(const Room& r) const;

    int number_;
    std::string domain_;
    std::vector<Node> nodes_;
    std::map<std::string, std::size_t> index_;
    std::set<std::string> reserved_;
    int nextId_ = 1;
    std::vector<Room> rooms_;
    std::vector<Prop> props_;
    std::vector<Unit> units_;
    std::map<std::string, std::string> twins_;
};

} // namespace mapgen
