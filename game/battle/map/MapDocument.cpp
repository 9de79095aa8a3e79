/*
 * Reads map documents from JSON into map_obj, writes them back, and finds and stores them as
 * files. Text is first decoded into a JSON object, then each record is checked on its own: a bad
 * one is logged and dropped while the rest of the map loads. A lookup reads the copy under the
 * resources directory and then the one under the documents directory, which replaces the first as
 * a whole if it decodes. Saving goes to the documents directory alone, and only after the copy
 * already there has been checked or moved aside.
 */
#include "game/battle/map/MapDocument.h"

#include "engine/Log.h"
#include "engine/files/AtomicFile.h"
#include "engine/files/Json.h"
#include "game/shell/App.h"

#include <cmath>
#include <cstdio>
#include <tuple>
#include <unordered_map>

namespace game {

using nlohmann::json;

namespace {

// An absent key and a null value look the same to the callers. The pointer leads into the record,
// so it is good only as long as the record lives.
const json* field(const json& record, const char* key)
{
    auto it = record.find(key);
    return it == record.end() || it->is_null() ? nullptr : &*it;
}

// Reports one bad record or field of a document.
class MapReader
{
public:
    explicit MapReader(std::string_view source) : source_(source) {}

    void error(const std::string& what) const
    {
        engine::log("Loading map error: " + std::string(source_) + ": " + engine::logValue(what, 240));
    }

    // A finite number, also from a text that holds one whole ("300", "12.5").
    std::optional<double> number(const json& value) const
    {
        // JSON numbers and numeric texts end in the same finite check, so callers may compare and
        // store the result without looking for infinities or NaN.
        if (value.is_number()) {
            const double n = value.get<double>();
            if (std::isfinite(n)) return n;
            return std::nullopt;
        }
        if (!value.is_string()) return std::nullopt;
        const std::string& text = value.get_ref<const std::string&>();
        if (text.empty()) return std::nullopt;
        char* end = nullptr;
        const double n = std::strtod(text.c_str(), &end);
        // The whole text must be used up: "12.5" passes, "12px" stops early and is refused. strtod
        // also accepts "inf" and "nan", which the finite check turns away.
        if (end != text.c_str() + text.size() || !std::isfinite(n)) return std::nullopt;
        return n;
    }

    // A list of texts; other entries are dropped with a line. `what` names the list.
    std::vector<std::string> idList(const json& value, const std::string& what) const
    {
        std::vector<std::string> ids;
        if (!value.is_array()) {
            error(what + " is not a list");
            // The caller gets an empty list and keeps its record; a wrong type here costs the
            // list, not the node or room.
            return ids;
        }
        for (const json& entry : value) {
            if (entry.is_string())
                ids.push_back(entry.get<std::string>());
            else
                error(what + " holds a non-text id " + engine::jsonSnippet(entry));
        }
        return ids;
    }

    // Numeric x and y of a record, or nothing.
    std::optional<std::pair<double, double>> position(const json& record) const
    {
        const json* x = field(record, "x");
        const json* y = field(record, "y");
        const std::optional<double> px = x ? number(*x) : std::nullopt;
        const std::optional<double> py = y ? number(*y) : std::nullopt;
        // Half a position counts as none. Nothing is logged here, because the callers can name the
        // node or prop in their own line.
        if (!px || !py) return std::nullopt;
        return std::pair{*px, *py};
    }

    // Each of these takes one record and returns nothing, after logging why, when a required field
    // is missing or bad. A bad optional field is logged and the record stays, except for a squad's
    // val, which drops the squad.
    std::optional<MapNodeRecord> node(const json& record) const;
    std::optional<MapRoom> room(const json& record) const;
    std::optional<MapProp> prop(const json& record) const;
    std::optional<MapUnit> unit(const json& record) const;
    std::optional<MapPlatform> platform(const json& record) const;

private:
    // A view, not a copy: the text behind it must outlive the reader.
    std::string_view source_;
};

// Ids written as numbers are read as their decimal text.
std::optional<std::string> idText(const json& value)
{
    if (value.is_string()) {
        std::string id = value.get<std::string>();
        if (!id.empty()) return id;
        return std::nullopt;
    }
    // The integer 7 becomes "7", the same id as the text "7".
    if (value.is_number_integer()) return value.dump();
    if (value.is_number_float()) {
        const double n = value.get<double>();
        if (!std::isfinite(n)) return std::nullopt;
        char text[32];
        // %.14g drops trailing zeros, so 7.0 also becomes "7" and 1.5 stays "1.5". The longest
        // result, with sign, point and exponent, fits well within 32 characters.
        std::snprintf(text, sizeof text, "%.14g", n);
        return std::string(text);
    }
    return std::nullopt;
}

std::optional<MapNodeRecord> MapReader::node(const json& r) const
{
    if (!r.is_object()) {
        error("node record is not an object: " + engine::jsonSnippet(r));
        return std::nullopt;
    }
    MapNodeRecord n;
    // The id is read first so that the later error lines can name the node.
    const json* id = field(r, "id");
    std::optional<std::string> text = id ? idText(*id) : std::nullopt;
    if (!text) {
        error("node without a usable id: " + engine::jsonSnippet(r));
        return std::nullopt;
    }
    n.id = *text;
    const auto at = position(r);
    if (!at) {
        error("node " + n.id + " without numeric x and y");
        return std::nullopt;
    }
    std::tie(n.x, n.y) = *at;
    const json* utype = field(r, "utype");
    if (!utype || !utype->is_string()) {
        error("node " + n.id + " without a utype text");
        return std::nullopt;
    }
    n.utype = utype->get<std::string>();
    // Without the key the list stays empty. The ids are not checked against the nodes here, as
    // later records are still unread.
    if (const json* list = field(r, "neighbors")) n.neighbors = idList(*list, "neighbors of node " + n.id);
    if (const json* htype = field(r, "htype")) {
        if (htype->is_string())
            n.htype = htype->get<std::string>();
        else
            error("node " + n.id + " has a non-text htype");
    }
    if (const json* bridges = field(r, "bridges")) {
        if (!bridges->is_array()) error("bridges of node " + n.id + " is not a list");
        // Anything but a list was reported just above and is walked as an empty one. The
        // conditional yields a temporary copy, which the range-for keeps alive for the whole loop.
        for (const json& pair : bridges->is_array() ? *bridges : json::array()) {
            // ["a", "b"] is kept; ["a"] or ["a", 3] is dropped with a line, and the node's other
            // bridges stay.
            if (pair.is_array() && pair.size() == 2 && pair[0].is_string() && pair[1].is_string())
                n.bridges.emplace_back(pair[0].get<std::string>(), pair[1].get<std::string>());
            else
                error("node " + n.id +
                      " has a bridge that is not a pair of ids: " + engine::jsonSnippet(pair));
        }
    }
    if (const json* door = field(r, "door")) {
        // Only true and false count: 1 or "true" is reported and the field keeps its default.
        if (door->is_boolean())
            n.door = door->get<bool>();
        else
            error("node " + n.id + " has a non-boolean door");
    }
    return n;
}

std::optional<MapRoom> MapReader::room(const json& r) const
{
    // The object check comes before the lookup, so a record that is a text or a number ends in the
    // same error line as a room without points.
    const json* points = r.is_object() ? field(r, "points") : nullptr;
    if (!points || !points->is_array()) {
        error("room without a list of points: " + engine::jsonSnippet(r));
        return std::nullopt;
    }
    MapRoom room;
    room.points = idList(*points, "room points");
    // Absent lights stay unset, which differs from an empty list; mapDocumentToJson keeps that
    // difference by writing the key only when it is set.
    if (const json* lights = field(r, "lights")) room.lights = idList(*lights, "room lights");
    return room;
}

std::optional<MapPlatform> MapReader::platform(const json& r) const
{
    const json* a = r.is_object() ? field(r, "a") : nullptr;
    const json* b = r.is_object() ? field(r, "b") : nullptr;
    const json* kind = r.is_object() ? field(r, "kind") : nullptr;
    // Both ends go through idText, so a platform may name its nodes by number just as a node may
    // give its own id.
    const std::optional<std::string> from = a ? idText(*a) : std::nullopt, to = b ? idText(*b) : std::nullopt;
    // The kind must match one of the three texts exactly, including case; another kind drops the
    // platform.
    const bool known = kind && kind->is_string() && (*kind == "small" || *kind == "big" || *kind == "stairs");
    if (!from || !to || !known) {
        error("platform without two node ids and a kind: " + engine::jsonSnippet(r));
        return std::nullopt;
    }
    return MapPlatform{*from, *to, kind->get<std::string>()};
}

std::optional<MapProp> MapReader::prop(const json& r) const
{
    const json* utype = r.is_object() ? field(r, "utype") : nullptr;
    if (!utype || !utype->is_string()) {
        error("prop without a utype text: " + engine::jsonSnippet(r));
        return std::nullopt;
    }
    MapProp p;
    p.utype = utype->get<std::string>();
    const auto at = position(r);
    if (!at) {
        error("prop " + p.utype + " without numeric x and y");
        return std::nullopt;
    }
    std::tie(p.x, p.y) = *at;
    if (const json* scale = field(r, "scale")) {
        // A missing or bad scale leaves the default in place, so the prop still appears. Numeric
        // texts such as "1.5" are taken.
        if (std::optional<double> s = number(*scale))
            p.scale = *s;
        else
            error("prop " + p.utype + " has a non-numeric scale");
    }
    if (const json* vr = field(r, "vr")) {
        // vr stays unset when it is absent or bad, and is then left out again on saving.
        p.vr = number(*vr);
        if (!p.vr) error("prop " + p.utype + " has a non-numeric vr");
    }
    return p;
}

std::optional<MapUnit> MapReader::unit(const json& r) const
{
    if (!r.is_object()) {
        error("squad record is not an object: " + engine::jsonSnippet(r));
        return std::nullopt;
    }
    MapUnit u;
    const json* utype = field(r, "utype");
    const json* point = field(r, "point_id");
    const json* gid = field(r, "gid");
    if (!utype || !utype->is_string() || !point || !point->is_string()) {
        error("squad without utype and point_id texts: " + engine::jsonSnippet(r));
        return std::nullopt;
    }
    u.utype = utype->get<std::string>();
    u.point_id = point->get<std::string>();
    const std::optional<double> side = gid ? number(*gid) : std::nullopt;
    // 3, 3.0 and "3" all pass, while 2.5, -1 and 9 are refused. The range check has to come before
    // the cast below, since casting a double that an int cannot hold is undefined.
    if (!side || *side != std::floor(*side) || *side < 0 || *side > 8) {
        error("squad on " + u.point_id +
              " with a side out of 0..8: " + (gid ? engine::jsonSnippet(*gid) : "none"));
        return std::nullopt;
    }
    u.gid = static_cast<int>(*side);
    // An absent val keeps the default size, but a bad one drops the squad rather than placing it
    // with a size the map did not ask for.
    if (const json* val = field(r, "val")) {
        const std::optional<double> size = number(*val);
        if (!size) {
            error("squad on " + u.point_id + " with a non-numeric val");
            return std::nullopt;
        }
        u.val = *size;
    }
    return u;
}

// A list field of the top level; absent is empty, anything else but a list is reported.
const json& listField(const json& doc, const char* key, const MapReader& reader)
{
    // Static, because the function returns a reference: a local empty list would be gone by the
    // time the caller loops over it. Otherwise the reference leads into doc, which must outlive
    // its use.
    static const json empty = json::array();
    const json* value = field(doc, key);
    if (!value) return empty;
    if (!value->is_array()) {
        reader.error(std::string(key) + " is not a list");
        return empty;
    }
    return *value;
}

std::optional<MapEditorView> editorView(const json& doc, const MapReader& reader)
{
    const json* view = field(doc, "editor");
    if (!view) return std::nullopt;
    // A view is used only whole, with a zoom the world layer can take.
    const auto read = [&](const char* key) {
        const json* value = view->is_object() ? field(*view, key) : nullptr;
        // NAN stands for a missing or bad value. Every ordered comparison with it is false, so the
        // zoom's range test below also refuses a zoom that was not a number.
        return value ? reader.number(*value).value_or(NAN) : NAN;
    };
    const MapEditorView v{read("gameScale"), read("x"), read("y")};
    if (std::isfinite(v.x) && std::isfinite(v.y) && v.gameScale >= 0.05 && v.gameScale <= 20) return v;
    reader.error("editor view ignored: " + engine::jsonSnippet(*view));
    return std::nullopt;
}

// Duplicate ids: the later record replaces the earlier one and takes its place in the order of
// the records. One pass with an index, so a map of many thousand nodes loads in linear time.
std::vector<MapNodeRecord> readNodes(const json& list, const MapReader& reader)
{
    std::vector<MapNodeRecord> nodes;
    // Runs parallel to nodes: both grow by one entry per accepted record, and a 1 marks a node
    // that a later one has replaced.
    std::vector<char> replaced;
    std::unordered_map<std::string, std::size_t> indexById;
    for (const json& r : list) {
        std::optional<MapNodeRecord> n = reader.node(r);
        if (!n) continue;
        // nodes.size() is the index this record will get from the push_back below, so the lookup
        // has to come before it. The id is copied as the key, which leaves the record free to be
        // moved.
        const auto [it, added] = indexById.try_emplace(n->id, nodes.size());
        if (!added) {
            reader.error("duplicate node id " + n->id + ", the later record is kept");
            // The earlier record is only marked, since erasing it here would shift the indices
            // already stored. The id then points to the new one, so a third duplicate replaces the
            // second.
            replaced[it->second] = 1;
            it->second = nodes.size();
        }
        nodes.push_back(std::move(*n));
        replaced.push_back(0);
    }
    // Closes the gaps in one pass. From a, b, a the marks are 1, 0, 0: b moves to slot 0, the
    // later a to slot 1, and the resize leaves two nodes. The test on kept avoids moving a node
    // onto itself.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (replaced[i]) continue;
        if (kept != i) nodes[kept] = std::move(nodes[i]);
        ++kept;
    }
    nodes.resize(kept);
    return nodes;
}

// The document's JSON object; nothing (one line says why) when the text is not JSON, nests too
// deep or is not an object.
std::optional<json> decodeDocument(std::string_view text, std::string_view name)
{
    // The reason given for text that parses but holds something else, such as a list.
    std::string why = "not an object";
    std::optional<json> doc = engine::parseJson(text, &why);
    if (doc && doc->is_object()) return doc;
    engine::log("Loading map error: " + std::string(name) + " is not a JSON object (" + why + ")");
    return std::nullopt;
}

std::optional<json> decodeFile(const std::filesystem::path& file, std::string_view name)
{
    std::error_code error;
    // A missing file is no error and gets no line, since a map may exist in just one of the two
    // directories. With the error code the check does not throw, and a failed check counts as
    // missing.
    if (!std::filesystem::exists(file, error)) return std::nullopt;
    std::string why;
    const std::optional<std::string> text = engine::readWholeFile(file, &why);
    if (!text) {
        engine::log("Loading map error: " + std::string(name) + " cannot be read (" + why + ")");
        return std::nullopt;
    }
    return decodeDocument(*text, name);
}

// A designer's copy the battle could not use (not JSON, nested too deep) stands in place until
// the next save, which first keeps it aside under a name of its own; one that cannot be read
// is never saved over.
bool makeWayForSave(const std::filesystem::path& target, const std::string& file, std::string& why)
{
    std::error_code error;
    // Only a file known to be absent passes at once. If the status itself fails, the read below
    // decides, and a failed read refuses the save.
    if (std::filesystem::status(target, error).type() == std::filesystem::file_type::not_found) return true;
    const std::optional<std::string> text = engine::readWholeFile(target, &why);
    if (!text) {
        why = "the stored copy cannot be read (" + why + "), so it is not saved over";
        return false;
    }
    // A copy that decodes is simply saved over; nothing is kept of it.
    if (engine::parseJson(*text)) return true;
    // If the copy cannot be moved aside the save is refused, because writing would destroy the
    // only copy of that text.
    const std::optional<std::filesystem::path> aside = engine::keepAside(target, &why);
    if (!aside) {
        why = "the stored copy does not decode and cannot be moved aside (" + why + ")";
        return false;
    }
    engine::log("Saving(" + file + "): the stored copy does not decode, kept as " +
                aside->filename().string());
    return true;
}

json idsToJson(const std::vector<std::string>& ids)
{
    return json(ids);
}

} // namespace

// The tag is the only field set; the rest keeps its defaults. It also stands in for a map that was
// not found.
map_obj newEmptyMap()
{
    map_obj doc;
    doc.tag = "New Map";
    return doc;
}

// Always returns a map: a document that is no object gives the empty one, and bad fields or
// records are logged and skipped. The order of the accepted records follows the document.
map_obj mapDocumentFromJson(const json& doc, std::string_view source)
{
    const MapReader reader(source);
    map_obj map;
    if (!doc.is_object()) {
        reader.error("document is not an object");
        return newEmptyMap();
    }
    // Absent gives nothing without a line, while a wrong type is logged; num below does the same
    // for numbers.
    const auto text = [&](const char* key) -> std::optional<std::string> {
        const json* value = field(doc, key);
        if (!value) return std::nullopt;
        if (value->is_string()) return value->get<std::string>();
        reader.error(std::string(key) + " is not a text");
        return std::nullopt;
    };
    const auto num = [&](const char* key) -> std::optional<double> {
        const json* value = field(doc, key);
        if (!value) return std::nullopt;
        if (std::optional<double> n = reader.number(*value)) return n;
        reader.error(std::string(key) + " is not a number");
        return std::nullopt;
    };
    map.tag = text("tag");
    map.domain = text("domain");
    map.domainX = num("domainX");
    map.domainY = num("domainY");
    map.editor = editorView(doc, reader);
    // listField takes an absent list as empty without a word, which suits the other lists, but a
    // map without nodes deserves a line.
    if (!field(doc, "nodes")) reader.error("document without nodes");
    map.nodes = readNodes(listField(doc, "nodes", reader), reader);
    for (const json& r : listField(doc, "rooms", reader))
        if (std::optional<MapRoom> room = reader.room(r)) map.rooms.push_back(std::move(*room));
    for (const json& r : listField(doc, "stuff", reader))
        if (std::optional<MapProp> p = reader.prop(r)) map.stuff.push_back(std::move(*p));
    for (const json& r : listField(doc, "units", reader))
        if (std::optional<MapUnit> u = reader.unit(r)) map.units.push_back(std::move(*u));
    for (const json& r : listField(doc, "platforms", reader))
        if (std::optional<MapPlatform> p = reader.platform(r)) map.platforms.push_back(std::move(*p));
    return map;
}

// Returns nothing only when the text does not decode to an object. A decoded document with bad
// records still gives a map, with those records left out.
std::optional<map_obj> parseMapDocument(std::string_view text, std::string_view source)
{
    const std::optional<json> doc = decodeDocument(text, source);
    if (!doc) return std::nullopt;
    return mapDocumentFromJson(*doc, source);
}

// The counterpart of mapDocumentFromJson, using the same keys. Optional fields are written only
// when set, so what was absent on loading stays absent after a save.
json mapDocumentToJson(const map_obj& map)
{
    json doc = json::object();
    if (map.editor)
        doc["editor"] = {{"gameScale", map.editor->gameScale}, {"x", map.editor->x}, {"y", map.editor->y}};
    if (map.tag) doc["tag"] = *map.tag;
    if (map.domain) doc["domain"] = *map.domain;
    if (map.domainX) doc["domainX"] = *map.domainX;
    if (map.domainY) doc["domainY"] = *map.domainY;
    // Starts as an array, not as a default json, so that a map without nodes is written with []
    // and not null, which the reader would report as missing.
    json nodes = json::array();
    for (const MapNodeRecord& n : map.nodes) {
        json r = {
            {"id", n.id}, {"x", n.x}, {"y", n.y}, {"utype", n.utype}, {"neighbors", idsToJson(n.neighbors)}};
        if (n.htype) r["htype"] = *n.htype;
        if (!n.bridges.empty()) {
            json pairs = json::array();
            // Two plain texts in braces become an array, ["a", "b"], the form MapReader::node
            // expects.
            for (const BridgePair& p : n.bridges) pairs.push_back({p.first, p.second});
            r["bridges"] = std::move(pairs);
        }
        if (n.door) r["door"] = true;
        nodes.push_back(std::move(r));
    }
    doc["nodes"] = std::move(nodes);
    json rooms = json::array();
    for (const MapRoom& room : map.rooms) {
        json r = {{"points", idsToJson(room.points)}};
        if (room.lights) r["lights"] = idsToJson(*room.lights);
        rooms.push_back(std::move(r));
    }
    doc["rooms"] = std::move(rooms);
    json stuff = json::array();
    for (const MapProp& p : map.stuff) {
        json r = {{"utype", p.utype}, {"x", p.x}, {"y", p.y}, {"scale", p.scale}};
        if (p.vr) r["vr"] = *p.vr;
        stuff.push_back(std::move(r));
    }
    doc["stuff"] = std::move(stuff);
    json units = json::array();
    for (const MapUnit& u : map.units)
        units.push_back({{"utype", u.utype}, {"gid", u.gid}, {"val", u.val}, {"point_id", u.point_id}});
    doc["units"] = std::move(units);
    // Unlike nodes, rooms, stuff and units, which are written even when empty, this key appears
    // only when there is a platform.
    if (!map.platforms.empty()) {
        json platforms = json::array();
        for (const MapPlatform& p : map.platforms)
            platforms.push_back({{"a", p.a}, {"b", p.b}, {"kind", p.kind}});
        doc["platforms"] = std::move(platforms);
    }
    return doc;
}

std::string encodeMapDocument(const map_obj& doc)
{
    // Indented by two spaces, with non-ASCII letters written as they are. The replace handler puts
    // a substitute character for invalid UTF-8, where the default would throw and end the save.
    return mapDocumentToJson(doc).dump(2, ' ', false, json::error_handler_t::replace);
}

FoundMap findMapDocument(const App& app, std::string_view map_name)
{
    FoundMap found;
    // The document is usable even when nothing is found; callers tell the cases apart by found.
    found.doc = newEmptyMap();
    // The name is checked before it becomes part of a path.
    if (!isMapName(map_name)) {
        engine::log("Loading map error: not a map name: " + std::string(map_name));
        return found;
    }
    const std::string file = std::string(map_name) + ".json";
    if (std::optional<json> shipped = decodeFile(app.resourcesDir / "maps" / file, "maps/" + file)) {
        found.doc = mapDocumentFromJson(*shipped, "maps/" + file);
        found.found = true;
    }
    // The edited copy replaces the shipped one entirely; nothing is merged. If it does not decode,
    // the shipped map stays and fromDocuments is not set here.
    if (std::optional<json> edited = decodeFile(app.documentsDir / file, file)) {
        found.doc = mapDocumentFromJson(*edited, file);
        found.found = true;
        found.fromDocuments = true;
    }
    return found;
}

bool writeMapDocument(const App& app, std::string_view map_name, const map_obj& doc)
{
    // Built before the name check so that the failure line can show it.
    const std::string file = std::string(map_name) + ".json";
    if (!isMapName(map_name)) {
        engine::log("Saving(" + file + "): fail! not a map name");
        return false;
    }
    const std::filesystem::path target = app.documentsDir / file;
    std::string why;
    // Has to come before the write, which would otherwise replace a copy that does not decode
    // before it is kept aside. On refusal the target is not written.
    if (!makeWayForSave(target, file, why)) {
        engine::log("Saving(" + file + "): fail! " + why);
        return false;
    }
    const bool ok = engine::writeFileAtomic(target, encodeMapDocument(doc), &why);
    engine::log("Saving(" + file + (ok ? "): ok!" : "): fail! " + why));
    return ok;
}

} // namespace game
