/*
 * Checks how a map's JSON becomes records, how records become a battle, and how a battle is
 * written back. The table feeds bad documents straight to the parser and counts the error lines,
 * while the later tests put shipped and stored copies on disk and open them as a battle does.
 * open() reads the document and builds the battle; load() then places the starting squads, so
 * hooks and skills must be set between the two. A stored copy in the documents directory takes
 * precedence over the shipped one as long as it decodes.
 */
#include "BattleFixture.h"

#include <functional>
#include <gmock/gmock.h>

namespace game {
namespace {

using testing::ElementsAre;

// Keeps the order of the document, so a test sees both which nodes survived and where they ended
// up.
std::vector<std::string> idsOf(const map_obj& doc)
{
    std::vector<std::string> ids;
    for (const MapNodeRecord& n : doc.nodes) ids.push_back(n.id);
    return ids;
}

// One row of the table: a document, the exact number of error lines it must cause, and a check of
// what is left. text is a plain pointer, so what it points to has to live as long as the tests
// run.
struct BadMapCase
{
    const char* name;
    const char* text;
    std::size_t errors; // "Loading map error:" lines
    std::function<void(const map_obj&)> check;
};

// GoogleTest finds this by the argument's namespace, so it must stay beside BadMapCase. Without it
// a failing row would be shown as raw bytes instead of its name.
void PrintTo(const BadMapCase& c, std::ostream* os)
{
    *os << c.name;
}

class BadMapTest : public testing::TestWithParam<BadMapCase>
{
};

TEST_P(BadMapTest, SkipsTheBadRecordWithOneLineAndKeepsTheRest)
{
    const BadMapCase& c = GetParam();
    // Must exist before the parser runs, as it is what gathers the lines counted below.
    engine::LogCapture log;
    map_obj doc = newEmptyMap();
    // A document that cannot be used at all gives no value, and then the empty map stays. That is
    // why the first row can expect the tag New Map after its error.
    if (std::optional<map_obj> parsed = parseMapDocument(c.text, "map9.json")) doc = *parsed;
    EXPECT_EQ(log.count("Loading map error:"), c.errors) << testing::PrintToString(log.lines());
    c.check(doc);
}

// A fragment without the outer braces; withNodes adds them. The two nodes are sound, so every
// error line in a row built on them comes from the part under test.
const char* const kTwoNodes =
    R"("nodes": [{"id": "1", "x": 10, "y": 20, "utype": "point", "neighbors": ["2"]},
                                          {"id": "2", "x": 30, "y": 40, "utype": "hive", "neighbors": ["1"]}])";

std::string withNodes(const std::string& rest)
{
    return std::string("{") + kTwoNodes + (rest.empty() ? "" : ", " + rest) + "}";
}

// Kept alive for the table below, which holds plain pointers.
const std::string kBadUnits = withNodes(R"("units": [
    {"utype": "l1", "gid": 9, "val": 5, "point_id": "1"},
    {"utype": "l1", "gid": -1, "val": 5, "point_id": "1"},
    {"utype": "l1", "gid": 1.5, "val": 5, "point_id": "1"},
    {"utype": "l1", "gid": "two", "val": 5, "point_id": "1"},
    {"utype": "l1", "gid": 2, "val": "lots", "point_id": "1"},
    {"utype": "l1", "gid": 2, "val": 5, "point_id": 1},
    {"utype": "l1", "gid": 3, "point_id": "2"}])");
// An object where a list belongs: the whole field is dropped with one line, not one for each thing
// inside it.
const std::string kBadRooms = withNodes(R"("rooms": {"points": ["1"]})");
// Four lines: the first room's points are a text, the second room is a number, and the third has a
// number among its points and a text for its lights. The first two rooms are dropped, the third is
// kept with what is sound.
const std::string kBadRoom =
    withNodes(R"("rooms": [{"points": "1,2"}, 7, {"points": ["1", 2], "lights": "x"}])");
// A prop without a usable place or without a type is dropped. A bad scale costs just the scale,
// which falls back to 1, so three lines leave one prop.
const std::string kBadStuff =
    withNodes(R"("stuff": [{"utype": "cannon", "x": "left", "y": 3}, {"x": 1, "y": 1},
                                                      {"utype": "fan", "x": 5, "y": 6, "scale": "big"}])");
// One line for each of the four fields. They are judged apart from each other, and none of them
// takes the nodes down with it.
const std::string kBadTop = withNodes(R"("tag": 5, "domain": ["tech"], "domainX": "far",
                                         "editor": {"gameScale": 0, "x": 1, "y": 2})");

INSTANTIATE_TEST_SUITE_P(
    Table, BadMapTest,
    testing::Values(
        BadMapCase{"NotJson", "{\"nodes\": [", 1, [](const map_obj& d) { EXPECT_EQ(d.tag, "New Map"); }},
        BadMapCase{"NotAnObject", "[1, 2]", 1, [](const map_obj& d) { EXPECT_TRUE(d.nodes.empty()); }},
        BadMapCase{"NodesNotAList", R"({"tag": "T", "nodes": {"id": "1"}, "rooms": [{"points": ["1"]}]})", 1,
                   [](const map_obj& d) {
                       // The broken node list is given up by itself: the tag and the room beside
                       // it are still read, and the room may name a node that is not there, since
                       // the parser does not look names up.
                       EXPECT_TRUE(d.nodes.empty());
                       EXPECT_EQ(d.tag, "T");
                       EXPECT_EQ(d.rooms.size(), 1u);
                   }},
        BadMapCase{"NoNodes", R"({"tag": "T"})", 1, [](const map_obj& d) { EXPECT_TRUE(d.nodes.empty()); }},
        BadMapCase{"TextWhereANumberBelongs",
                   R"({"nodes": [{"id": "1", "x": "left", "y": 0, "utype": "point"},
                                 {"id": "2", "x": "300", "y": 12.5, "utype": "point"},
                                 {"id": "3", "x": true, "y": 0, "utype": "point"},
                                 {"id": "4", "y": 0, "utype": "point"}]})",
                   3,
                   [](const map_obj& d) {
                       // Nodes 1, 3 and 4 fall out for a word, a boolean and an absent x. Node 2
                       // stays because its text reads as a number.
                       EXPECT_EQ(idsOf(d), (std::vector<std::string>{"2"}));
                       EXPECT_EQ(d.nodes[0].x, 300) << "a text holding a number is that number";
                       EXPECT_EQ(d.nodes[0].y, 12.5);
                   }},
        BadMapCase{
            "UnusableIdsAndTypes",
            R"({"nodes": [{"x": 1, "y": 1, "utype": "point"}, {"id": true, "x": 1, "y": 1, "utype": "point"},
                                 {"id": "", "x": 1, "y": 1, "utype": "point"}, {"id": 7, "x": 1, "y": 1, "utype": "point"},
                                 {"id": "8", "x": 1, "y": 1, "utype": 3}, "node", null]})",
            6, [](const map_obj& d) { EXPECT_EQ(idsOf(d), (std::vector<std::string>{"7"})); }},
        BadMapCase{
            "NeighboursThatAreNotTexts",
            R"({"nodes": [{"id": "1", "x": 1, "y": 1, "utype": "point", "neighbors": ["2", 2, null, "3"]},
                                 {"id": "2", "x": 1, "y": 1, "utype": "point", "neighbors": "1"}]})",
            3,
            [](const map_obj& d) {
                // Bad entries are taken out one by one and the good ones keep their order, which
                // costs two lines here. The third line is for node 2, whose neighbours are a text;
                // the node itself stays.
                EXPECT_THAT(d.nodes[0].neighbors, ElementsAre("2", "3"));
                EXPECT_TRUE(d.nodes[1].neighbors.empty());
            }},
        BadMapCase{
            "DuplicateIdsKeepTheLater",
            R"({"nodes": [{"id": "1", "x": 1, "y": 1, "utype": "point"}, {"id": "2", "x": 2, "y": 2, "utype": "point"},
                                 {"id": "1", "x": 5, "y": 5, "utype": "point"}, {"id": "1", "x": 9, "y": 9, "utype": "hive"}]})",
            2,
            [](const map_obj& d) {
                // Each repeat of id 1 drops the record before it and goes to the end, so the three
                // records give two lines and the order 2, 1.
                EXPECT_EQ(idsOf(d), (std::vector<std::string>{"2", "1"}));
                EXPECT_EQ(d.nodes[1].utype, "hive");
                EXPECT_EQ(d.nodes[1].x, 9);
            }},
        BadMapCase{"BadHiveAndPointFields",
                   R"({"nodes": [{"id": "1", "x": 1, "y": 1, "utype": "hive", "htype": 4,
                                  "bridges": [["2", "3"], ["2"], [2, 3], "2-3"]},
                                 {"id": "2", "x": 1, "y": 1, "utype": "point", "door": "yes"},
                                 {"id": "3", "x": 1, "y": 1, "utype": "hive", "bridges": {"a": "b"}}]})",
                   6,
                   [](const map_obj& d) {
                       // Bad optional fields do not cost the node. The six lines are one for
                       // htype, three for the bridges that are not pairs of texts, one for door
                       // and one for the bridges that are no list.
                       ASSERT_EQ(d.nodes.size(), 3u);
                       EXPECT_FALSE(d.nodes[0].htype);
                       EXPECT_EQ(d.nodes[0].bridges, (std::vector<BridgePair>{{"2", "3"}}));
                       EXPECT_FALSE(d.nodes[1].door);
                       EXPECT_TRUE(d.nodes[2].bridges.empty());
                   }},
        BadMapCase{"SquadsWithBadSidesOrSizes", kBadUnits.c_str(), 6,
                   [](const map_obj& d) {
                       ASSERT_EQ(d.units.size(), 1u);
                       EXPECT_EQ(d.units[0].gid, 3);
                       EXPECT_EQ(d.units[0].val, 10) << "a squad without val has 10";
                       EXPECT_EQ(d.nodes.size(), 2u);
                   }},
        BadMapCase{"RoomsNotAList", kBadRooms.c_str(), 1,
                   [](const map_obj& d) {
                       EXPECT_TRUE(d.rooms.empty());
                       EXPECT_EQ(d.nodes.size(), 2u);
                   }},
        BadMapCase{"BadRooms", kBadRoom.c_str(), 4,
                   [](const map_obj& d) {
                       // The lights field ends up present but empty, which is not the same as a
                       // room that has none.
                       ASSERT_EQ(d.rooms.size(), 1u);
                       EXPECT_THAT(d.rooms[0].points, ElementsAre("1"));
                       EXPECT_TRUE(d.rooms[0].lights && d.rooms[0].lights->empty());
                   }},
        BadMapCase{"BadProps", kBadStuff.c_str(), 3,
                   [](const map_obj& d) {
                       ASSERT_EQ(d.stuff.size(), 1u);
                       EXPECT_EQ(d.stuff[0].utype, "fan");
                       EXPECT_EQ(d.stuff[0].scale, 1);
                   }},
        BadMapCase{"BadTopLevelFields", kBadTop.c_str(), 4,
                   [](const map_obj& d) {
                       EXPECT_FALSE(d.tag);
                       EXPECT_FALSE(d.domain);
                       EXPECT_FALSE(d.domainX);
                       EXPECT_FALSE(d.editor) << "a zoom of 0 is no view";
                       EXPECT_EQ(d.nodes.size(), 2u);
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

using MapDocumentTest = BattleFixture;

// Carries the parser's leniency on into the battle: records that parse but name something that
// does not exist are passed over when the nodes, rooms, squads and bridges are built.
TEST_F(MapDocumentTest, MalformedMapBuildsWhatIsSoundInIt)
{
    shipText("map70", R"({"tag": "Broken", "nodes": [
        {"id": "1", "x": 100, "y": 100, "utype": "point", "neighbors": ["2", 3]},
        {"id": "2", "x": 200, "y": 100, "utype": "tower", "neighbors": ["1"]},
        {"id": "3", "x": "far", "y": 100, "utype": "point", "neighbors": ["1"]},
        {"id": "4", "x": 300, "y": 100, "utype": "hive", "neighbors": ["1"], "bridges": [["1", "9"]]}],
        "rooms": [{"points": ["1", "4", "8"]}],
        "units": [{"utype": "l1", "gid": 11, "point_id": "1"}, {"utype": "l1", "gid": 1, "point_id": "8"},
                  {"utype": "l1", "gid": 1, "point_id": "4"}]})");
    auto battle = open("map70");
    std::vector<std::string> placed;
    // Set after open() and before load(), because load() is what places the squads. As the hook
    // takes over the placing, no squad captures node 4, and its side is set by hand further down.
    battle->hooks.placeStartingSquad = [&](BattleNode& n, const MapUnit&, double) {
        placed.push_back(n._id);
    };
    load(*battle);
    std::vector<std::string> ids;
    for (const auto& n : battle->nodes) ids.push_back(n->_id);
    EXPECT_THAT(ids, ElementsAre("1", "4"));
    EXPECT_TRUE(battle->node("1")->neighbors.empty()) << "2 was never made";
    EXPECT_TRUE(battle->rooms.empty()) << "its corner 8 names no node";
    // The first squad falls to the parser for side 11, the second finds no node 8, and the third
    // is placed.
    EXPECT_THAT(placed, ElementsAre("4"));
    EXPECT_TRUE(log.contains("node 2 of unknown utype tower"));
    battle->node("4")->gid = 1;
    // The hive's bridge runs from 1 to 9, and 9 does not exist. An owned hive must then link
    // neither end, or node 1 would gain a road to nowhere.
    battle->updateBridges(*battle->node("4"));
    EXPECT_TRUE(battle->node("1")->neighbors.empty());
}

TEST_F(MapDocumentTest, SaveThenReloadGivesTheSameRecords)
{
    shipMap("map71", "sample.json");
    auto battle = openLoaded("map71");
    ASSERT_TRUE(battle->saveMap());
    EXPECT_TRUE(log.contains("Saving(map71.json): ok!"));
    const std::string written = engine::readWholeFile(app.documentsDir / "map71.json").value_or("");
    EXPECT_NE(written.find("\n  \""), std::string::npos) << "the document is indented for reading";

    // Both sides of the comparison go through the parser, so the order of fields and the
    // indentation of the two files do not matter.
    const map_obj shipped = *parseMapDocument(fixtureText("sample.json"), "sample");
    const map_obj saved = *parseMapDocument(written, "saved");
    EXPECT_EQ(saved.nodes, shipped.nodes);
    EXPECT_EQ(saved.rooms, shipped.rooms);
    EXPECT_EQ(saved.stuff, shipped.stuff);
    // Squad types follow the sides' light types: the player's l2, jungle's l1; side 4 has none.
    ASSERT_EQ(saved.units.size(), 3u);
    EXPECT_EQ(saved.units[0].utype, "l2");
    EXPECT_EQ(saved.units[1].utype, "l1");
    EXPECT_EQ(saved.units[2].utype, "l3");
    // Side, size and place must come back unchanged; the type is left out here because saving may
    // replace it, as checked just above.
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(saved.units[i].gid, shipped.units[i].gid);
        EXPECT_EQ(saved.units[i].val, shipped.units[i].val);
        EXPECT_EQ(saved.units[i].point_id, shipped.units[i].point_id);
    }
    EXPECT_EQ(saved.tag, shipped.tag);
    EXPECT_EQ(saved.domainX, shipped.domainX);
    ASSERT_TRUE(saved.editor);
    EXPECT_EQ(saved.editor->x, battle->gamemc->x);

    // The saved copy now wins over the shipped one; loading it again writes the same document.
    auto again = openLoaded("map71");
    // The whole document is compared this time, types and editor view included: once the types
    // have been replaced, a further load and save has nothing left to change.
    ASSERT_TRUE(again->saveMap());
    EXPECT_EQ(*parseMapDocument(engine::readWholeFile(app.documentsDir / "map71.json").value_or(""), "again"),
              saved);
}

// An owned bridge puts its two ends into each other's neighbour lists, where it looks like any
// road. Written out like that, it would come back as a road that stands whoever owns the hive, so
// saving has to take it out first.
TEST_F(MapDocumentTest, SavingWithAnOwnedBridgeWritesNoBridgeRoad)
{
    shipMap("map72", "sample.json");
    auto battle = openLoaded("map72");
    BattleNode& hive = *battle->node("1");
    hive.gid = 1;
    battle->updateBridges(hive);
    ASSERT_THAT(battle->node("4")->neighbors, ElementsAre("2", "5"));
    // Asking for the path now also fills the path cache with the route over the bridge, which
    // gives the check after the save something stale to catch.
    ASSERT_EQ(battle->pathGraf.findPath("4", "5").ids.size(), 2u);

    ASSERT_TRUE(battle->saveMap());
    EXPECT_THAT(battle->node("4")->neighbors, ElementsAre("2")) << "the live lists lose the link too";
    EXPECT_TRUE(battle->pathGraf.findPath("4", "5").ids.empty())
        << "the path cache is cleared after the drop";

    const map_obj saved =
        *parseMapDocument(engine::readWholeFile(app.documentsDir / "map72.json").value_or(""), "s");
    EXPECT_THAT(saved.nodes[3].neighbors, ElementsAre("2"));
    EXPECT_THAT(saved.nodes[4].neighbors, ElementsAre("6"));
    // Hive 1's starting squad captures it at load, which links the bridge again.
    auto reloaded = openLoaded("map72");
    // Two ids mean that nodes 4 and 5 are joined directly. The link comes from the hive's bridge
    // record and its owner, as the file holds no such road.
    EXPECT_EQ(reloaded->pathGraf.findPath("4", "5").ids.size(), 2u);
    EXPECT_EQ(reloaded->node("1")->gid, 1);
}

// Opens the same map three times: with the shipped copy alone, with a stored copy beside it, and
// with a stored copy that does not decode. The view is applied in the second case, and the third
// falls back without touching the stored file.
TEST_F(MapDocumentTest, DocumentsCopyWinsAndItsEditorViewApplies)
{
    editor = true; // a battle opens at the zoom option's view; the editor at the saved one
    shipText("map73", R"({"tag": "Shipped", "editor": {"gameScale": 3, "x": 1, "y": 2}, "nodes": []})");
    auto shippedOnly = open("map73");
    EXPECT_EQ(app.gameScale, 1) << "a shipped copy's view is not applied";
    EXPECT_EQ(shippedOnly->doc.tag, "Shipped");

    storeText("map73", R"({"tag": "Edited", "editor": {"gameScale": 1.5, "x": -40, "y": -12}, "nodes": []})");
    auto edited = open("map73");
    EXPECT_EQ(edited->doc.tag, "Edited");
    EXPECT_EQ(app.gameScale, 1.5);
    EXPECT_EQ(edited->gamemc->xScale, 1.5);
    EXPECT_EQ(edited->gamemc->x, -40);
    EXPECT_EQ(edited->gamemc->y, -12);

    storeText("map73", "not json at all");
    auto broken = open("map73");
    EXPECT_EQ(broken->doc.tag, "Shipped") << "an undecodable documents copy leaves the shipped one";
    EXPECT_TRUE(std::filesystem::exists(app.documentsDir / "map73.json")) << "nothing stored is lost";
}

// A deep value used to crash the game when a bad record was written into a log line.
TEST_F(MapDocumentTest, AMapNestedTooDeepIsABrokenMapAndLogLinesStayShort)
{
    const std::string deep(70000, '[');
    shipText("map74", R"({"tag": "Shipped", "nodes": []})");
    // The brackets are far past the limit of 64 levels and are not closed either. The log line
    // names the depth, so the parser stops there and does not go on to the end of the text.
    storeText("map74", R"({"tag": "Edited", "nodes": [)" + deep + "]}");
    auto battle = open("map74");
    EXPECT_EQ(battle->doc.tag, "Shipped");
    EXPECT_TRUE(
        log.contains("Loading map error: map74.json is not a JSON object (nested deeper than 64 levels)"));

    // The designer's file is kept aside, whole, when the editor saves in its place.
    const std::string stored = engine::readWholeFile(app.documentsDir / "map74.json").value_or("");
    // The stored text was read before this call, because saving writes a new map74.json over that
    // name; the comparison shows that the copy kept aside is the old one to the last byte.
    ASSERT_TRUE(battle->saveMap());
    EXPECT_EQ(engine::readWholeFile(app.documentsDir / "map74.json.broken"), stored);
    EXPECT_TRUE(
        log.contains("Saving(map74.json): the stored copy does not decode, kept as map74.json.broken"));
    EXPECT_EQ(battle->doc.tag,
              parseMapDocument(*engine::readWholeFile(app.documentsDir / "map74.json"), "s")->tag);

    // A bad record within the limit is cut in its log line.
    const std::string long_(5000, 'x');
    // The node has no x or y, so it is refused, and its log line would carry 5000 characters if
    // the record were written out whole.
    storeText("map74", R"({"nodes": [{"id": "1", "utype": "point", "big": ")" + long_ + R"("}]})");
    // Drops the error line of the deep document, so that the count below is for this load alone.
    log.clear();
    open("map74");
    ASSERT_EQ(log.count("Loading map error:"), 1u);
    for (const std::string& line : log.lines()) EXPECT_LT(line.size(), 300u) << line.substr(0, 300);
}

// The type in the document is a suggestion: a side with a light type of its own gets that one, in
// the squad placed and in the document as well. Side 4 has none and keeps l3.
TEST_F(MapDocumentTest, StartingSquadsTakeTheSidesLightTypeAndBonus)
{
    shipMap("map74", "sample.json");
    auto battle = open("map74");
    struct Placed
    {
        std::string node, utype;
        double size;
    };
    std::vector<Placed> placed;
    battle->hooks.placeStartingSquad = [&](BattleNode& n, const MapUnit& u, double size) {
        placed.push_back({n._id, u.utype, size});
    };
    // Has to be set before load(), which works out the squads' sizes. The bonus goes to side 4,
    // whose squad is the third one placed, and is counted in its size of 8.
    battle->game_players[4].skills["starting_nano"] = 3;
    load(*battle);
    ASSERT_EQ(placed.size(), 3u);
    EXPECT_EQ(placed[0].utype, "l2");
    EXPECT_EQ(placed[0].size, 20);
    EXPECT_EQ(placed[1].utype, "l1");
    EXPECT_EQ(placed[2].node, "2");
    EXPECT_EQ(placed[2].utype, "l3");
    EXPECT_EQ(placed[2].size, 8);
    EXPECT_EQ(battle->doc.units[0].utype, "l2") << "the document takes the replaced type";
}

// The name has to match from end to end, with nothing before or after it. A map's name becomes
// part of a file name, so an extension or a step up the directories must not pass.
TEST(MapNameTest, OnlyMapAndOneToThreeDigits)
{
    for (const char* good : {"map1", "map37", "map100"}) EXPECT_TRUE(isMapName(good)) << good;
    for (const char* bad : {"map", "map1000", "Map1", "map-1", "map1.json", "../map1", ""})
        EXPECT_FALSE(isMapName(bad)) << bad;
}

} // namespace
} // namespace game
