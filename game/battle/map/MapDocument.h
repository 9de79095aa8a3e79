#pragma once

#include "game/lib/MapName.h"

// The battle map document ("map<N>.json"): a decoded model, its reader and its writer.
//
// The reader never throws on bad content. A record that cannot be used (a node without a usable
// id, x or y, a squad whose side is not 0..8, a room without a list of corner ids ...) is skipped
// with one "Loading map error:" line; what is sound in the document is kept. Ids are texts: a
// numeric node id 7 is read as "7", but a numeric entry in a list of ids never names a node, so
// it is dropped (with its line) as the redraw would drop it anyway.

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

struct App;

using BridgePair = std::pair<std::string, std::string>;

struct MapNodeRecord
{
    std::string id;
    double x = 0, y = 0; // world units
    std::string utype;   // "point", "hive", "magnet"; others are reported when the map is built
    std::vector<std::string> neighbors;
    std::optional<std::string> htype; // hives; absent means "normal"
    std::vector<BridgePair> bridges;  // hives
    bool door = false;                // points

    bool operator==(const MapNodeRecord&) const = default;
};

struct MapRoom
{
    std::vector<std::string> points; // corner node ids, in order
    std::optional<std::vector<std::string>> lights;

    bool operator==(const MapRoom&) const = default;
};

struct MapProp
{
    std::string utype;
    double x = 0, y = 0;
    double scale = 1;
    std::optional<double> vr; // spine only

    bool operator==(const MapProp&) const = default;
};

struct MapUnit
{
    std::string utype;
    int gid = 0;     // 0..8
    double val = 10; // squad size before the side's bonus
    std::string point_id;

    bool operator==(const MapUnit&) const = default;
};

// A platform the editor lays between two nodes (keys F, G and K): the editor shows it, and the
// pictures of a designer's own map are painted with it.
struct MapPlatform
{
    std::string a, b;           // node ids
    std::string kind = "small"; // "small", "big" or "stairs"
    bool operator==(const MapPlatform&) const = default;
};

struct MapEditorView
{
    double gameScale = 1, x = 0, y = 0;

    bool operator==(const MapEditorView&) const = default;
};

// The decoded document. The battle copies nodes into its node list and rooms and props into its
// own lists; `units` stays the live list (the load rewrites squad types into it).
struct map_obj
{
    std::optional<std::string> tag;
    std::optional<std::string> domain;
    std::optional<double> domainX, domainY;
    std::optional<MapEditorView> editor;
    std::vector<MapNodeRecord> nodes;
    std::vector<MapRoom> rooms;
    std::vector<MapProp> stuff;
    std::vector<MapUnit> units;
    std::vector<MapPlatform> platforms;

    bool operator==(const map_obj&) const = default;
};

// The document of a map nobody has made yet.
map_obj newEmptyMap();

// Decodes a document; nothing when the text is not JSON or not an object (one line says so).
// `source` names the text in the log lines.
std::optional<map_obj> parseMapDocument(std::string_view text, std::string_view source);
map_obj mapDocumentFromJson(const nlohmann::json& doc, std::string_view source);
nlohmann::json mapDocumentToJson(const map_obj& doc);
// Indented for reading.
std::string encodeMapDocument(const map_obj& doc);

// Where the battle found its document.
struct FoundMap
{
    map_obj doc;
    bool fromDocuments = false; // only a documents copy's editor view is applied
    bool found = false;         // false: the new empty map
};

// The battle's lookup: "maps/<map>.json" of the resources, replaced by "<map>.json" of the
// documents folder when that decodes; the new empty map when neither does or the name is not a
// map name.
FoundMap findMapDocument(const App& app, std::string_view map_name);

// Writes "<map>.json" to the documents folder atomically, logging "Saving(<map>.json): ok!" or
// "): fail!". Refuses names that are not map names. A stored copy that does not decode is kept
// aside first ("<map>.json.broken" ...); one that cannot be read is not saved over.
bool writeMapDocument(const App& app, std::string_view map_name, const map_obj& doc);

} // namespace game
