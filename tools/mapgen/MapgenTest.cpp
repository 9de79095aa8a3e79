// The map generator: its output is what is committed, its mirrors twin whole layouts, and its
// design rules catch the faults that would spoil a map's picture or play.
#include "Campaign.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <set>

namespace mapgen {
namespace {

// Binary mode keeps line ends as they are on disk, so the comparison is byte for byte. A file that
// can't be opened reads as an empty string, which then shows up as a difference.
std::string fileText(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(Mapgen, CommittedMapsAreTheGeneratorsOutputForEveryNumberButTheDefaultMap)
{
    std::vector<std::string> problems;
    const auto maps = buildCampaign(problems);
    EXPECT_TRUE(problems.empty()) << testing::PrintToString(problems);
    std::set<int> numbers;
    for (const BuiltMap& m : maps) {
        numbers.insert(m.number);
        const auto file = std::filesystem::path(OD_MAPS) / ("map" + std::to_string(m.number) + ".json");
        // Compared inside EXPECT_TRUE so that a failure prints the file's path and not two whole
        // map documents.
        EXPECT_TRUE(fileText(file) == m.text()) << file << " differs: run mapgen --out resources/maps";
    }
    std::set<int> wanted;
    for (int n = 1; n <= 50; ++n)
        if (n != 37) wanted.insert(n);
    EXPECT_EQ(numbers, wanted);
    // The set swallows repeats, so only the length of the list can show a number built twice.
    EXPECT_EQ(maps.size(), wanted.size()) << "a number is built twice";
}

TEST(Mapgen, MirrorsTwinNodesRoadsBridgesRoomsAndSquads)
{
    MapBuilder b(99, "jungle");
    const auto home = b.hive({300, 580});
    const auto gate = b.door({700, 580});
    const auto middle = b.hive({1024, 580}, "tesla");
    b.path({home, gate, middle});
    b.bridge(middle, home, b.hive({300, 880}));
    // Made before the mirror so that it has a twin to ask for; at x = 1024 it maps to 2048 - 1024,
    // its own place.
    const auto top = b.bare({1024, 440});
    b.start(1, home, 20);
    b.start(3, gate, 5);
    b.mirrorX({{1, 2}});
    // Made after the mirror, because it needs the gate's twin as a corner and already spans both
    // halves; made earlier, it would be twinned too.
    b.roomOn({gate, top, b.twin(gate), b.bare({1024, 720})});

    EXPECT_EQ(b.twin(middle), middle) << "a node on the axis is its own twin";
    EXPECT_EQ(b.twin(top), top);
    // A reference into the builder's nodes, so take it once the last node is made: a growing
    // vector may move them.
    const Node& t = b.node(b.twin(gate));
    EXPECT_EQ(t.p.x, 2048 - 700);
    EXPECT_TRUE(t.door);
    // Order counts here: the gate was joined to home first and then to the middle, and its twin
    // keeps that order.
    EXPECT_EQ(t.neighbors, (std::vector<std::string>{b.twin(home), middle}));
    EXPECT_EQ(b.node(middle).neighbors, (std::vector<std::string>{gate, t.id}));
    EXPECT_EQ(b.node(middle).bridges.size(), 2u) << "the bridge held on the axis is twinned on the same hive";

    const auto doc = b.document(0, 0);
    // ASSERT stops the test here, since indexing a const JSON array past its end is undefined.
    ASSERT_EQ(doc["units"].size(), 3u) << "side 3 has no twin side, so its squad is not twinned";
    EXPECT_EQ(doc["units"][2]["gid"], 2);
    EXPECT_EQ(doc["units"][2]["point_id"], b.twin(home));
    EXPECT_EQ(doc["units"][2]["utype"], "l1") << "the domain's light unit";
    EXPECT_EQ(doc["tag"], "map99_title");
    // The room is lit by the nodes on its corners and inside it, and by both ends of roads
    // that enter it.
    ASSERT_EQ(doc["rooms"].size(), 1u);
    // Home is left out although its road touches the gate: that road ends at the corner and never
    // enters the room. The bare corners give no light either.
    EXPECT_EQ(doc["rooms"][0]["lights"], nlohmann::ordered_json({gate, middle, t.id}));
    EXPECT_TRUE(b.problems().empty()) << testing::PrintToString(b.problems());
}

TEST(Mapgen, DesignRulesCatchWhatSpoilsAPictureOrAGame)
{
    const struct
    {
        const char* fault;
        std::function<void(MapBuilder&)> build;
    } cases[] = {
        {"crowd each other",
         [](MapBuilder& b) {
             b.road(b.hive({500, 500}), b.hive({600, 560}));
         }},
        {"stand in each other's picture",
         [](MapBuilder& b) {
             // About 190 apart, farther than the pair above, but with only 60 between them
             // sideways one stands almost straight above the other.
             b.road(b.hive({500, 300}), b.hive({560, 480}));
         }},
        {"too near the edge",
         [](MapBuilder& b) {
             b.road(b.hive({500, 120}), b.point({800, 300}));
         }},
        {"crosses road",
         [](MapBuilder& b) {
             b.road(b.point({400, 400}), b.point({800, 800}));
             b.road(b.point({400, 800}), b.point({800, 400}));
         }},
        {"runs under",
         [](MapBuilder& b) {
             b.road(b.point({400, 400}), b.point({800, 400}));
             // The hive lies 20 below the first road, and its own road leads away downwards, so
             // the two roads never cross.
             b.road(b.hive({600, 420}), b.point({600, 700}));
         }},
        {"must hang off exactly one hive",
         [](MapBuilder& b) {
             b.road(b.point({400, 400}), b.magnet({600, 400}));
         }},
        {"is on no road",
         [](MapBuilder& b) {
             b.point({900, 700});
         }},
        {"over a road",
         [](MapBuilder& b) {
             const auto a = b.hive({400, 400});
             const auto c = b.point({700, 400});
             b.road(a, c);
             // The two ends already share a road, which is what the rule forbids.
             b.bridge(a, a, c);
         }},
        {"has nothing to light it",
         [](MapBuilder& b) {
             b.room({{1500, 200}, {1700, 200}, {1600, 350}});
         }},
        {"stands on",
         [](MapBuilder& b) {
             // Only 50 across and 30 down from the camp that the loop below puts at 300, 800;
             // moving that camp would break this case.
             b.prop("cannon", {350, 830});
         }},
    };
    for (const auto& c : cases) {
        MapBuilder b(98, "toxic");
        b.start(1, b.hive({300, 800}));
        b.start(2, b.hive({1700, 800}));
        c.build(b);
        const auto found = b.problems();
        // Other rules may report on the same small map, so one line containing the expected words
        // is enough.
        EXPECT_TRUE(std::any_of(found.begin(), found.end(),
                                [&](const std::string& p) { return p.find(c.fault) != std::string::npos; }))
            << c.fault << ": " << testing::PrintToString(found);
    }
}

} // namespace
} // namespace mapgen
