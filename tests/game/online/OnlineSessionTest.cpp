/*
 * Checks, without a relay, how room properties are accepted and how maps are matched to the
 * players of a room. The first test fills a room with valid values, then applies refused ones to
 * copies of it, and ends with a removal and a change of domain. The second writes small map
 * documents into the resources folder and asks which of them give every listed actor number a
 * start. Both depend on the rules' list of maps for each domain.
 */
#include "game/online/OnlineSession.h"

#include "tests/support/AppFixture.h"

namespace game {
namespace {

namespace wire = engine::wire;

TEST(RoomFieldsTest, OnlyTheFiveKnownPropertiesAreCopiedAndOnlyWithValuesOfTheirKind)
{
    const Rules rules;
    RoomFields room;
    copyRoomProperties(room,
                       {{"state", std::string("creating")},
                        {"domain", std::string("toxic")},
                        {"map", std::string("map5")},
                        {"playerCount", std::int64_t{2}},
                        {"host", std::string("eu-1")},
                        {"owner", std::string("Player 1")}},
                       rules);
    EXPECT_EQ(room.state, "creating");
    EXPECT_EQ(room.domain, "toxic");
    EXPECT_EQ(room.map, "map5");
    EXPECT_EQ(room.playerCount, 2);
    EXPECT_EQ(room.host, "eu-1");

    struct Case
    {
        const char* key;
        wire::Value value;
    };
    // The table mixes wrong kinds, such as the double 2.0 for an integer count, with right kinds
    // holding refused values, such as -1 or a host of 65 characters.
    for (const Case& c : std::vector<Case>{
             {"state", std::string("started")},
             {"state", true},
             {"domain", std::string("desert")},
             {"domain", std::int64_t{1}},
             {"map", std::string("../../profile")},
             {"map", std::string("map1")}, // a jungle map
             {"playerCount", std::string("2")},
             {"playerCount", 2.0},
             {"playerCount", std::int64_t{-1}},
             {"host", std::int64_t{7}},
             {"host", std::string(65, 'h')},
         }) {
        SCOPED_TRACE(c.key);
        // Each case starts from a copy of the valid room, and all five fields are compared: a
        // refused value must neither replace the old one nor clear it.
        RoomFields changed = room;
        copyRoomProperties(changed, {{c.key, c.value}}, rules);
        EXPECT_EQ(changed.state, room.state);
        EXPECT_EQ(changed.domain, room.domain);
        EXPECT_EQ(changed.map, room.map);
        EXPECT_EQ(changed.playerCount, room.playerCount);
        EXPECT_EQ(changed.host, room.host);
    }

    copyRoomProperties(room, {{"host", std::monostate{}}}, rules);
    EXPECT_FALSE(room.host) << "null removes";
    // No map is sent here: changing the domain by itself drops a map that does not belong to the
    // new one.
    copyRoomProperties(room, {{"domain", std::string("jungle")}}, rules);
    EXPECT_EQ(room.domain, "jungle");
    EXPECT_FALSE(room.map) << "map5 is not a jungle map";
}

class MapsWithEverySideTest : public testsupport::AppFixture
{
protected:
    // Writes a map with a single hive, node "1", and one squad for each given side. Passing
    // another `onNode` leaves the squads pointing at a node the map lacks.
    void shipMap(int n, const std::vector<int>& sides, const std::string& onNode = "1")
    {
        nlohmann::json units = nlohmann::json::array();
        for (int side : sides)
            units.push_back({{"utype", "l1"}, {"gid", side}, {"val", 10}, {"point_id", onNode}});
        const nlohmann::json doc = {{"domain", "toxic"},
                                    {"nodes", {{{"id", "1"}, {"x", 10}, {"y", 10}, {"utype", "hive"}}}},
                                    {"units", units}};
        writeText(resources / ("maps/map" + std::to_string(n) + ".json"), doc.dump());
    }
};

TEST_F(MapsWithEverySideTest, AMapQualifiesOnlyWithAStartForEveryActorNumber)
{
    app.rules.domains.at("toxic").maps = {5, 6, 14, 22, 8};
    shipMap(5, {1, 2});
    shipMap(6, {1, 2, 3, 4});
    shipMap(14, {1, 2, 3, 4}, "9"); // its squads stand on no node
    shipMap(22, {2, 3});
    // map8 has no file at all.
    EXPECT_EQ(mapsWithEverySide(app, "toxic", {1, 2}), (std::vector<std::string>{"map5", "map6"}));
    EXPECT_EQ(mapsWithEverySide(app, "toxic", {1, 4}), (std::vector<std::string>{"map6"}));
    // Order counts in this comparison, and map6 precedes map22 as in the rules' list. Map5 drops
    // out because it has no side 3.
    EXPECT_EQ(mapsWithEverySide(app, "toxic", {2, 3}), (std::vector<std::string>{"map6", "map22"}));
    EXPECT_TRUE(mapsWithEverySide(app, "toxic", {1, 6}).empty());
}

} // namespace
} // namespace game
