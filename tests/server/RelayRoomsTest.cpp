/*
 * Runs real clients against a relay over loopback to check rooms: properties, events, caching,
 * actor numbers, limits and the lobby list. The fixture is built anew for each test, relay
 * included, so no room passes from one test to another. Relay and clients share the test's thread
 * and exchange nothing until the pump services them, so a test acts, pumps until the effect shows,
 * then checks. client() comes first, because creating and joining start from the lobby.
 */
#include "tests/support/RelayFixture.h"

#include <gtest/gtest.h>

namespace {

using engine::RealtimeOperation;
using engine::RealtimeState;
namespace wire = engine::wire;
using testsupport::Pump;
using testsupport::TestClient;
using testsupport::TestRelay;

class RelayRoomsTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(relay.started()) << "the relay could not bind a loopback port"; }

    // ASSERT_TRUE works only in functions returning void, so a timeout here is recorded with
    // EXPECT_TRUE and the client is returned all the same.
    std::unique_ptr<TestClient> client(const std::string& name)
    {
        // The client's callbacks capture its address and the pump keeps a plain pointer to it. On
        // the heap that address stays the same when the unique_ptr moves into a vector. Nothing
        // takes the client out of the pump, so it must outlive the last pumping.
        auto c = std::make_unique<TestClient>(relay.port(), name, relay.options());
        pump.add(*c);
        (*c)->connectToRegion("EU");
        EXPECT_TRUE(pump.until([&] { return (*c)->isInLobby(); }))
            << name << " never reached the lobby; state " << engine::stateName((*c)->state());
        return c;
    }
    // The room takes its creator's actor name, which is why tests look for a room called "Player
    // A". A failed assertion here ends only this helper; the calling test goes on.
    void create(TestClient& c)
    {
        ASSERT_TRUE(c->createRoom(c->myActor().name, {}));
        ASSERT_TRUE(pump.until([&] { return c->isJoinedToRoom(); })) << "the room was not made";
    }
    void joinRandom(TestClient& c)
    {
        ASSERT_TRUE(c->joinRandomRoom());
        ASSERT_TRUE(pump.until([&] { return c->isJoinedToRoom(); })) << "the random join found no room";
    }
    void leave(TestClient& c)
    {
        ASSERT_TRUE(c->leaveRoom());
        ASSERT_TRUE(pump.until([&] { return c->isInLobby(); })) << "leaving did not bring the client back";
    }
    std::vector<int> actorNumbers(TestClient& c)
    {
        std::vector<int> numbers;
        for (const auto& [n, a] : c->myRoomActors()) numbers.push_back(n);
        return numbers;
    }

    TestRelay relay;
    Pump pump{relay};
};

TEST_F(RelayRoomsTest, TwoPlayersMeetSharePropertiesAndEventsWithTheSenderStamped)
{
    auto a = client("Player A"), b = client("Player B");
    EXPECT_TRUE((*a)->isConnectedToMaster());
    create(*a);
    EXPECT_FALSE((*a)->isConnectedToMaster()) << "in a room the client is not on the master";
    joinRandom(*b);

    EXPECT_EQ((*b)->myRoom().name, "Player A");
    // create() passes empty options, so four is the limit a room gets unasked. The full-room test
    // relies on it: one creator plus three joiners.
    EXPECT_EQ((*b)->myRoom().maxPlayers, 4);
    EXPECT_EQ((*b)->myActor().number, 2);
    EXPECT_EQ(actorNumbers(*b), (std::vector<int>{1, 2}));
    EXPECT_EQ((*b)->myRoomActors().at(1).name, "Player A");
    // joinRandom() stops pumping once B is in, which may be before A has handled the news. The
    // exact match also shows that A's own entry is not recorded as a join.
    ASSERT_TRUE(pump.until([&] { return a->joined == std::vector<int>{2}; })) << "A never heard of B";
    EXPECT_EQ((*a)->myRoom().playerCount(), 2);
    EXPECT_EQ(b->roomsJoined, 1);

    ASSERT_TRUE((*a)->setRoomProperty("domain", std::string("toxic")));
    ASSERT_TRUE((*a)->setRoomProperty("playerCount", std::int64_t{2}));
    ASSERT_EQ(a->propertyChanges.size(), 2u) << "a property set here runs the handler at once";
    ASSERT_TRUE(pump.until([&] { return b->propertyChanges.size() == 2; }));
    EXPECT_EQ(b->propertyChanges[0], (wire::Properties{{"domain", std::string("toxic")}}))
        << "the handler gets only the changed property";
    EXPECT_EQ((*b)->myRoom().properties,
              (wire::Properties{{"domain", std::string("toxic")}, {"playerCount", std::int64_t{2}}}));
    ASSERT_TRUE((*b)->setRoomProperty("domain", wire::Value{}));
    ASSERT_TRUE(pump.until([&] { return !(*a)->myRoom().properties.count("domain"); })) << "null removes";

    ASSERT_TRUE((*a)->raiseEvent(2, {std::string("1x1x1VS17")}, false));
    ASSERT_TRUE((*b)->raiseEvent(1, {std::string("ready")}, false));
    ASSERT_TRUE(pump.until([&] { return b->events.size() == 1 && a->events.size() == 1; }));
    EXPECT_EQ(b->events[0].code, 2);
    EXPECT_EQ(b->events[0].sender, 1);
    EXPECT_EQ(b->events[0].content, (wire::Content{std::string("1x1x1VS17")}));
    EXPECT_EQ(a->events[0].sender, 2);
    pump.settle();
    EXPECT_EQ(a->events.size(), 1u) << "an event never comes back to its sender";
}

TEST_F(RelayRoomsTest, RandomJoinWithoutAnOpenRoomAnswers32760)
{
    auto a = client("Player A");
    ASSERT_TRUE((*a)->joinRandomRoom());
    // answered() searches every response recorded so far, so it proves a new refusal only on a
    // client without an earlier one. The full-room check below therefore uses a fresh client.
    ASSERT_TRUE(pump.until([&] { return a->answered(RealtimeOperation::joinRandom, wire::kNoRoomFound); }));
    EXPECT_TRUE((*a)->isInLobby()) << "a failed join leaves the client in the lobby";
    EXPECT_FALSE((*a)->raiseEvent(1, {}, false)) << "outside a room nothing is raised";

    // A full room is no open room either.
    create(*a);
    std::vector<std::unique_ptr<TestClient>> others;
    for (int i = 0; i < 3; ++i) {
        others.push_back(client("Player " + std::to_string(i)));
        joinRandom(*others.back());
    }
    auto fifth = client("Player 5");
    ASSERT_TRUE((*fifth)->joinRandomRoom());
    ASSERT_TRUE(
        pump.until([&] { return fifth->answered(RealtimeOperation::joinRandom, wire::kNoRoomFound); }));
    ASSERT_EQ(relay.server().rooms().size(), 1u);
    EXPECT_EQ(relay.server().rooms()[0].actors, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(RelayRoomsTest, CachedEventsReachLaterJoinersUntilTheirSenderLeaves)
{
    auto a = client("Player A"), b = client("Player B"), c = client("Player C");
    create(*a);
    ASSERT_TRUE((*a)->raiseEvent(1, {std::string("ready")}, true));
    ASSERT_TRUE((*a)->raiseEvent(2, {std::string("not cached")}, false));
    // Let the relay handle both events before B joins. If the uncached one were still on its way,
    // B could receive it live and the count would pass one.
    pump.settle(0.1);
    joinRandom(*b);
    ASSERT_TRUE(pump.until([&] { return b->events.size() == 1; })) << "B missed A's cached status";
    EXPECT_EQ(b->events[0].sender, 1);
    EXPECT_EQ(b->events[0].content, (wire::Content{std::string("ready")}));

    ASSERT_TRUE((*b)->raiseEvent(1, {std::string("ready")}, true));
    // B's event must reach the relay before C joins, or C could get it live and the cache would go
    // untested.
    pump.settle(0.1);
    leave(*a);
    joinRandom(*c);
    ASSERT_TRUE(pump.until([&] { return c->events.size() == 1; }));
    pump.settle();
    ASSERT_EQ(c->events.size(), 1u) << "A left, so its cached event went with it";
    EXPECT_EQ(c->events[0].sender, 2);
    EXPECT_EQ(relay.server().rooms()[0].cachedEvents, 1u);
}

TEST_F(RelayRoomsTest, ActorNumbersOnlyGrowWithinARoom)
{
    auto a = client("Player A"), b = client("Player B"), c = client("Player C");
    create(*a);
    joinRandom(*b);
    leave(*b);
    joinRandom(*c);
    EXPECT_EQ((*c)->myActor().number, 3) << "a leaver's number is not given out again";
    // A holds 1, B had 2 and C has 3, so B returns as 4 and the next number is 5.
    joinRandom(*b);
    EXPECT_EQ((*b)->myActor().number, 4);
    EXPECT_EQ(actorNumbers(*b), (std::vector<int>{1, 3, 4}));
    ASSERT_TRUE(pump.until([&] { return a->left == std::vector<int>{2}; }));
    EXPECT_EQ(relay.server().rooms()[0].nextActor, 5);
}

TEST_F(RelayRoomsTest, NothingOfARoomLeftCarriesOverIntoTheNext)
{
    auto a = client("Player A"), b = client("Player B");
    create(*a);
    ASSERT_TRUE((*a)->setRoomProperty("map", std::string("map12")));
    leave(*a);
    EXPECT_TRUE((*a)->myRoom().properties.empty());
    EXPECT_EQ((*a)->myActor().number, 0);
    EXPECT_TRUE(relay.server().rooms().empty()) << "the last one out closes the room";

    create(*b);
    ASSERT_TRUE((*b)->setRoomProperty("domain", std::string("jungle")));
    joinRandom(*a);
    EXPECT_EQ((*a)->myRoom().name, "Player B");
    EXPECT_EQ((*a)->myRoom().properties, (wire::Properties{{"domain", std::string("jungle")}}))
        << "the joiner gets the new room's properties and none of the old";
    // Numbering starts afresh in each room: B is 1 here, so A is 2.
    EXPECT_EQ((*a)->myActor().number, 2);
}

TEST_F(RelayRoomsTest, RoomPropertiesAreBounded)
{
    auto a = client("Player A");
    create(*a);
    EXPECT_FALSE((*a)->setRoomProperty("long", std::string(wire::kMaxTextBytes + 1, 'x')));
    EXPECT_FALSE((*a)->setRoomProperty("", true));
    EXPECT_TRUE((*a)->myRoom().properties.empty()) << "what could not be sent is not kept either";
    for (std::size_t i = 0; i < wire::kMaxProperties; ++i)
        ASSERT_TRUE((*a)->setRoomProperty("k" + std::to_string(i), std::int64_t(i)));
    // The limit counts names, not writes: with the room full a new name is refused, while k0 can
    // still take a new value.
    EXPECT_FALSE((*a)->setRoomProperty("one more", true));
    EXPECT_TRUE((*a)->setRoomProperty("k0", std::string("replacing is fine")));
    ASSERT_TRUE(pump.until([&] {
        return !relay.server().rooms().empty() &&
               relay.server().rooms()[0].properties.at("k0") == wire::Value(std::string("replacing is fine"));
    }));
    EXPECT_EQ(relay.server().rooms()[0].properties.size(), wire::kMaxProperties);
}

TEST_F(RelayRoomsTest, TheLobbyListsTheRooms)
{
    auto a = client("Player A"), b = client("Player B");
    create(*a);
    ASSERT_TRUE(pump.until([&] { return (*b)->roomList().size() == 1; }));
    EXPECT_EQ((*b)->roomList()[0].name, "Player A");
    EXPECT_EQ((*b)->roomList()[0].players, 1);
    leave(*a);
    ASSERT_TRUE(pump.until([&] { return (*b)->roomList().empty(); }));

    // Thirty rooms of the longest names: the list holds the oldest that fit one packet.
    std::vector<std::unique_ptr<TestClient>> owners;
    for (int i = 0; i < 30; ++i) {
        // Adding 100 keeps every prefix at three digits, 100 to 129, so prefix and padding give
        // exactly kMaxNameBytes. The owners stay in their rooms, because an empty room closes and
        // would drop off the list.
        owners.push_back(client(std::to_string(100 + i) + std::string(wire::kMaxNameBytes - 3, 'r')));
        create(*owners.back());
    }
    ASSERT_TRUE(pump.until([&] { return (*b)->roomList().size() > 20; })) << "the lobby got no list";
    // The wait above ends at the first list of more than 20 rooms, perhaps one sent before the
    // last rooms were made. This gives a later list time to replace it.
    pump.settle(0.6);
    const auto& listed = (*b)->roomList();
    EXPECT_LT(listed.size(), 30u);
    // Room i was made by owner i, so matching names at each index show an unbroken run starting
    // from the oldest room.
    for (std::size_t i = 0; i < listed.size(); ++i) EXPECT_EQ(listed[i].name, (*owners[i])->myActor().name);
}

} // namespace
