#include "tests/support/RelayFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace {

using engine::RealtimeOperation;
namespace wire = engine::wire;
using testsupport::Pump;
using testsupport::RawPeer;
using testsupport::TestClient;
using testsupport::TestRelay;

using Bytes = std::vector<std::uint8_t>;

// A and B share a full room (of two) with a property and a cached status; every test checks that
// whatever else happened, that room keeps its state and keeps relaying. Random joins go elsewhere.
class RelayBadInputTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(relay.started());
        pump.add(a).add(b);
        a->connectToRegion("EU");
        b->connectToRegion("EU");
        ASSERT_TRUE(pump.until([&] { return a->isInLobby() && b->isInLobby(); }));
        ASSERT_TRUE(a->createRoom("Player A", {true, true, 2}));
        ASSERT_TRUE(pump.until([&] { return a->isJoinedToRoom(); }));
        ASSERT_TRUE(a->setRoomProperty("domain", std::string("toxic")));
        ASSERT_TRUE(a->raiseEvent(1, {std::string("ready")}, true));
        ASSERT_TRUE(b->joinRandomRoom());
        // B joins after the status was raised with caching on and must still receive it. Waiting
        // for that event also means the room has settled before the snapshot is taken.
        ASSERT_TRUE(pump.until([&] { return b->isJoinedToRoom() && b.events.size() == 1; }));
        before = relay.server().rooms();
    }

    void expectHealthyRoomUnchanged()
    {
        // The healthy room is the first one created, so it is at index 0; a room made later by
        // roomOfC() is at index 1.
        const auto rooms = relay.server().rooms();
        ASSERT_FALSE(rooms.empty()) << "the healthy room is gone";
        EXPECT_EQ(rooms[0].actors, before[0].actors);
        EXPECT_EQ(rooms[0].properties, before[0].properties);
        EXPECT_EQ(rooms[0].cachedEvents, before[0].cachedEvents);
        // Counted afresh on each call, because every call adds one event to B and a test may call
        // this many times.
        const std::size_t seen = b.events.size();
        // Raised without caching, so the probe leaves cachedEvents as it was and the next call can
        // compare with the same snapshot.
        ASSERT_TRUE(a->raiseEvent(2, {std::string("still here")}, false));
        ASSERT_TRUE(pump.until([&] { return b.events.size() == seen + 1; }))
            << "the healthy room stopped relaying";
        // A created the room and so is actor 1.
        EXPECT_EQ(b.events.back().sender, 1);
    }

    // A raw peer, connected; the pump services it until the test ends.
    RawPeer& rawPeer()
    {
        RawPeer& p = *peers.emplace_back(std::make_unique<RawPeer>(relay.port()));
        pump.add(p);
        EXPECT_TRUE(pump.until([&] { return p.connected; }));
        return p;
    }
    // A raw peer that has said hello to the master.
    RawPeer& greetedPeer()
    {
        RawPeer& p = rawPeer();
        p.send(testsupport::masterHello(relay.options()));
        EXPECT_TRUE(pump.until([&] { return p.count<wire::Welcome>() == 1; }));
        return p;
    }

    // A second room of C and whoever joins at random.
    TestClient& client(const std::string& name, const relay::RelayOptions& claimed)
    {
        // Only starts connecting and does not wait, because a client with wrong claims never
        // reaches the lobby. The caller waits for the outcome it expects.
        TestClient& c = *clients.emplace_back(std::make_unique<TestClient>(relay.port(), name, claimed));
        pump.add(c);
        c->connectToRegion("EU");
        return c;
    }
    TestClient& roomOfC()
    {
        TestClient& c = client("Player C", relay.options());
        // Returns only once C is in its room. As the room of A and B is full, a random join made
        // after this lands with C.
        EXPECT_TRUE(pump.until([&] { return c->isInLobby(); }));
        EXPECT_TRUE(c->createRoom("Player C", {}));
        EXPECT_TRUE(pump.until([&] { return c->isJoinedToRoom(); }));
        return c;
    }

    // D, who joins C's room at random.
    TestClient& joinerOf(TestClient& c)
    {
        TestClient& d = client("Player D", relay.options());
        EXPECT_TRUE(pump.until([&] { return d->isInLobby(); }));
        EXPECT_TRUE(d->joinRandomRoom());
        EXPECT_TRUE(pump.until([&] { return d->isJoinedToRoom() && c.joined.size() == 1; }));
        EXPECT_EQ(d->myRoom().name, c->myRoom().name);
        return d;
    }

    // Declared first because the pump and the clients are built from it; it is therefore also
    // destroyed last.
    TestRelay relay;
    Pump pump{relay};
    std::vector<std::unique_ptr<RawPeer>> peers;
    std::vector<std::unique_ptr<TestClient>> clients;
    TestClient a{relay.port(), "Player A", relay.options()};
    TestClient b{relay.port(), "Player B", relay.options()};
    std::vector<relay::RoomSnapshot> before;
};

// Drops the last n bytes. n must not exceed the size, or the subtraction wraps round to a huge
// length.
Bytes cut(Bytes bytes, std::size_t n)
{
    bytes.resize(bytes.size() - n);
    return bytes;
}

Bytes plus(Bytes bytes, Bytes more)
{
    bytes.insert(bytes.end(), more.begin(), more.end());
    return bytes;
}

TEST_F(RelayBadInputTest, APeerBreakingTheWireFormatIsDroppedAlone)
{
    struct Case
    {
        const char* name;
        std::optional<Bytes> bytes; // nothing: the peer says nothing at all
        bool greeted;
        const char* logged;
    };
    const Bytes raise = wire::encode(wire::RaiseEvent{2, false, {std::string("1x1x1VS17")}});
    const std::vector<Case> cases{
        {"Truncated", cut(raise, 3), true, "malformed packet (truncated"},
        {"Empty", Bytes{}, true, "malformed packet (empty"},
        {"UnknownOperation", Bytes{0x42, 1, 2}, true, "malformed packet (unknown operation code"},
        {"TrailingBytes", plus(wire::encode(wire::JoinRandom{}), {0}), true, "trailing bytes"},
        {"UnknownValueType", Bytes{0x06, 2, 0, 1, 9}, true, "unknown value type"},
        {"HugeCount", Bytes{0x05, 200}, true, "too many properties"},
        {"RelayOnlyMessage", wire::encode(wire::Welcome{}), true, "a client may not send welcome"},
        {"BeforeHello", wire::encode(wire::JoinRandom{}), false, "before hello"},
        {"NoHelloAtAll", std::nullopt, false, "said no hello"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RawPeer& p = c.greeted ? greetedPeer() : rawPeer();
        const std::size_t drops = relay.logged("dropped peer");
        if (c.bytes) p.send(*c.bytes);
        ASSERT_TRUE(pump.until([&] { return !p.connected; }))
            << "the relay kept a peer that broke the format";
        EXPECT_EQ(relay.logged("dropped peer"), drops + 1);
        EXPECT_EQ(relay.logged(c.logged), 1u) << "the log line says why";
        expectHealthyRoomUnchanged();
    }
    EXPECT_EQ(relay.server().clientCount(), 2u);
}

// ENet itself refuses what no message of the protocol needs, before it is put together in memory.
TEST_F(RelayBadInputTest, APacketLongerThanAnyMessageNeverReachesTheRelay)
{
    RawPeer& p = greetedPeer();
    Bytes oversized(wire::kMaxPacketBytes + 900, 0);
    oversized[0] = static_cast<std::uint8_t>(wire::Op::raiseEvent);
    p.send(oversized);
    pump.settle(0.5);
    EXPECT_EQ(relay.logged("oversized packet"), 0u);
    expectHealthyRoomUnchanged();
}

// A peer in C's room writes what would fit a packet coming in but not what the relay must build
// from it; each is refused whole with 32707, and a later joiner still gets its answer.
TEST_F(RelayBadInputTest, WhatTheRelayCouldNotSendOnIsRefusedWhole)
{
    TestClient& c = roomOfC();
    RawPeer& p = greetedPeer();
    p.send(wire::JoinRandom{});
    ASSERT_TRUE(pump.until([&] { return p.count<wire::RoomJoined>() == 1 && c.joined.size() == 1; }));
    auto refusals = [&](wire::Op op) {
        return std::count_if(p.received.begin(), p.received.end(), [&](const wire::Message& m) {
            const auto* r = std::get_if<wire::Response>(&m);
            return r && r->op == op && r->error == wire::kTooLarge;
        });
    };
    const std::string text(wire::kMaxTextBytes, 't');

    // 2,046 bytes coming in; as the relay sends it on, with the sender, 2,049.
    wire::Content content(7, text);
    content.push_back(std::string(226, 't'));
    ASSERT_EQ(wire::encode(wire::RaiseEvent{2, false, content}).size(), 2046u);
    p.send(wire::RaiseEvent{2, false, content});
    ASSERT_TRUE(pump.until([&] { return refusals(wire::Op::raiseEvent) == 1; }));

    // 2,045 bytes of properties coming in; the notice to the others would be 2,049.
    wire::Properties big;
    for (int i = 0; i < 7; ++i) big["k" + std::to_string(i)] = text;
    big["k7"] = std::string(195, 't');
    ASSERT_EQ(wire::encode(wire::SetProperties{big}).size(), 2045u);
    p.send(wire::SetProperties{big});
    ASSERT_TRUE(pump.until([&] { return refusals(wire::Op::setProperties) == 1; }));

    // Long texts one at a time: stored while a join answer could still carry them all.
    for (int i = 0; i < 16; ++i) p.send(wire::SetProperties{{{"p" + std::to_string(i), text}}});
    ASSERT_TRUE(
        pump.until([&] { return refusals(wire::Op::setProperties) > 1 && c.propertyChanges.size() > 0; }));
    pump.settle(0.3);
    const wire::Properties stored = relay.server().rooms()[1].properties;
    EXPECT_GT(stored.size(), 0u);
    EXPECT_LE(wire::encodedSize(stored), wire::kMaxRoomPropertiesBytes);
    EXPECT_EQ(static_cast<std::size_t>(refusals(wire::Op::setProperties)), 1 + 16 - stored.size());
    EXPECT_EQ(c.propertyChanges.size(), stored.size()) << "a member was told of what was refused";
    EXPECT_EQ(c->myRoom().properties, stored);
    EXPECT_TRUE(c.events.empty());

    TestClient& d = client("Player D", relay.options());
    ASSERT_TRUE(pump.until([&] { return d->isInLobby(); }));
    ASSERT_TRUE(d->joinRandomRoom());
    ASSERT_TRUE(pump.until([&] { return d->isJoinedToRoom(); })) << "the joiner got no answer";
    EXPECT_EQ(d->myRoom().properties, stored);

    // The game's own client keeps to the same bound, so what it holds is what the relay holds.
    EXPECT_FALSE(d->setRoomProperty("one more", text));
    EXPECT_EQ(d->myRoom().properties, stored);
    expectHealthyRoomUnchanged();
}

TEST_F(RelayBadInputTest, AnEventClaimingAnotherActorIsNeverRelayed)
{
    TestClient& c = roomOfC();
    RawPeer& p = greetedPeer();
    p.send(wire::JoinRandom{});
    ASSERT_TRUE(
        pump.until([&] { return p.count<wire::RoomJoined>() == 1 && c.joined == std::vector<int>{2}; }));

    // The relay stamps the true sender; nothing a client writes can change it.
    p.send(wire::RaiseEvent{2, false, {std::int64_t{1}, std::string("from 1")}});
    // The 1 inside the event is plain content. The receiver sees sender 2, the number the relay
    // gave this peer when it joined after C.
    ASSERT_TRUE(pump.until([&] { return c.events.size() == 1; }));
    EXPECT_EQ(c.events.back().sender, 2);

    // The relay's own message, forged with actor 1 as sender: the peer is dropped, nothing arrives.
    p.send(wire::Event{2, 1, {std::string("forged")}});
    ASSERT_TRUE(pump.until([&] { return c.left == std::vector<int>{2}; }))
        << "the forger was not put out of the room";
    // Gives a forged event time to arrive, since otherwise the count of one could be read too
    // early.
    pump.settle();
    EXPECT_EQ(c.events.size(), 1u);
    EXPECT_EQ(relay.logged("a client may not send event"), 1u);
    EXPECT_EQ(relay.server().rooms()[1].actors, std::vector<int>{1});
    expectHealthyRoomUnchanged();
}

// Events of C in order as D received them: 0, 1, 2...
bool inOrder(const TestClient& d)
{
    for (std::size_t i = 0; i < d.events.size(); ++i)
        if (d.events[i].content != wire::Content{static_cast<std::int64_t>(i)}) return false;
    return true;
}

// A lost event would stall an online battle for good: over its budget a sender's events are held
// back and passed on at the budget's pace, all of them, in their order.
TEST_F(RelayBadInputTest, AFloodOfEventsIsSlowedToTheRateNotCutAndOtherRoomsGoOn)
{
    TestClient& c = roomOfC();
    TestClient& d = joinerOf(c);
    ASSERT_TRUE(d->isJoinedToRoom());

    const auto start = std::chrono::steady_clock::now();
    const int sent = 300;
    for (int i = 0; i < sent; ++i) ASSERT_TRUE(c->raiseEvent(2, {std::int64_t{i}}, false));
    const auto burst = static_cast<std::size_t>(relay.options().eventBurst);
    ASSERT_TRUE(pump.until([&] { return d.events.size() > burst; })) << "the held events did not follow";
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double allowed = relay.options().eventBurst + relay.options().eventsPerSecond * seconds + 1;
    EXPECT_LE(static_cast<double>(d.events.size()), allowed);
    EXPECT_GE(relay.logged("sends too fast"), 1u);
    EXPECT_FALSE(c.answered(RealtimeOperation::raiseEvent, wire::kRateLimited)) << "nothing was dropped";
    EXPECT_TRUE(c->isJoinedToRoom()) << "a fast sender is slowed, not thrown out";

    // Leaving, it has what it still holds passed on before the others hear it left.
    ASSERT_TRUE(c->leaveRoom());
    ASSERT_TRUE(pump.until([&] { return !d.left.empty(); }));
    EXPECT_EQ(d.events.size(), static_cast<std::size_t>(sent));
    EXPECT_TRUE(inOrder(d));
    expectHealthyRoomUnchanged();
}

TEST_F(RelayBadInputTest, ASenderOutrunningWhatTheRelayHoldsBackIsDroppedAfterWhatItSent)
{
    TestClient& c = roomOfC();
    TestClient& d = joinerOf(c);
    ASSERT_TRUE(d->isJoinedToRoom());

    const auto most = static_cast<int>(relay.options().eventBurst) +
                      static_cast<int>(relay.options().heldEventsPerPeer) + 100;
    for (int i = 0; i < most; ++i) c->raiseEvent(2, {std::int64_t{i}}, false);
    ASSERT_TRUE(pump.until([&] { return !d.left.empty(); })) << "D is told C went";
    EXPECT_EQ(relay.logged("sends events faster than they can be passed on"), 1u);
    EXPECT_GE(d.events.size(), static_cast<std::size_t>(relay.options().eventBurst));
    EXPECT_LT(d.events.size(), static_cast<std::size_t>(most));
    EXPECT_TRUE(inOrder(d)) << "what got through is a gapless start of what C sent";
    EXPECT_TRUE(d->isJoinedToRoom());
    expectHealthyRoomUnchanged();
}

TEST_F(RelayBadInputTest, AWrongApplicationIsRefused)
{
    struct Case
    {
        const char* name;
        std::string appId, appVersion;
    };
    const std::vector<Case> cases{
        {"WrongId", "00000000-0000-0000-0000-000000000000", relay.options().appVersion},
        {"WrongVersion", relay.options().appId, "0.906"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        relay::RelayOptions claimed = relay.options();
        claimed.appId = c.appId;
        claimed.appVersion = c.appVersion;
        TestClient& stranger = client("stranger", claimed);
        ASSERT_TRUE(pump.until([&] { return stranger.hasError(wire::kWrongApplication); }));
        EXPECT_EQ(stranger->state(), engine::RealtimeState::error);
        // Lets the relay finish with the refused client before the count is read; only A and B may
        // be left.
        pump.settle(0.1);
        EXPECT_EQ(relay.server().clientCount(), 2u);
        // The claimed id must not be written to the log. In the second case that is the relay's
        // own id, as only the version is wrong there.
        for (const std::string& line : relay.lines()) EXPECT_EQ(line.find(c.appId), std::string::npos);
    }
    // A wrong version is logged with the same words as a wrong id, hence one line from each of the
    // two cases.
    EXPECT_EQ(relay.logged("wrong application id"), 2u);
    expectHealthyRoomUnchanged();
}

TEST_F(RelayBadInputTest, APeerVanishingMidRoomLeavesIt)
{
    TestClient& c = roomOfC();
    RawPeer& p = greetedPeer();
    p.send(wire::JoinRandom{});
    ASSERT_TRUE(pump.until([&] { return c.joined == std::vector<int>{2}; }));
    p.send(wire::RaiseEvent{1, true, {std::string("ready")}});
    // The event must be in the cache before the peer vanishes, or the zero checked at the end
    // would prove nothing.
    ASSERT_TRUE(pump.until([&] { return relay.server().rooms()[1].cachedEvents == 1; }));

    p.vanish();
    ASSERT_TRUE(pump.until([&] { return c.left == std::vector<int>{2}; }))
        << "the relay did not notice the peer was gone";
    EXPECT_EQ(c->myRoom().playerCount(), 1);
    EXPECT_EQ(relay.server().rooms()[1].cachedEvents, 0u) << "its cached event went with it";
    expectHealthyRoomUnchanged();
}

TEST_F(RelayBadInputTest, ConnectionsOverTheLimitAreRefused)
{
    // Uses a relay and a pump of its own, because the fixture's relay already has two clients and
    // needs room for more.
    relay::RelayOptions small = testsupport::testRelayOptions();
    small.maxClients = 1;
    TestRelay one(small);
    ASSERT_TRUE(one.started());
    Pump p(one);
    TestClient first{one.port(), "first", small}, second{one.port(), "second", small};
    p.add(first).add(second);
    first->connectToRegion("EU");
    // The first client must be in before the second tries, so that it is certain which of them is
    // refused.
    ASSERT_TRUE(p.until([&] { return first->isInLobby(); }));
    second->connectToRegion("EU");
    ASSERT_TRUE(p.until([&] { return second.hasError(wire::kServerFull); }));
    // The refusal must not cost the first client its place.
    EXPECT_TRUE(first->isInLobby());
    EXPECT_EQ(one.server().clientCount(), 1u);
}

// A burst of arrivals can take nearly every peer slot while few of them hold a place, here peers
// the name server has answered whose goodbye is not through yet. A newcomer is then told at once
// that the relay is full, where with no slot left ENet would answer it nothing; it gets in once
// they have gone.
TEST(RelayCapacityTest, ANewcomerFindingThePeerSlotsRunningOutIsToldTheRelayIsFull)
{
    relay::RelayOptions o = testsupport::testRelayOptions();
    o.maxClients = 8; // 32 peer slots, 2 of them kept spare
    o.peerTimeoutMs = 10000;
    TestRelay relay(o);
    ASSERT_TRUE(relay.started());
    auto serviceWith = [&](RawPeer& p, const std::function<bool()>& done) {
        for (int i = 0; i < 2000 && !done(); ++i) {
            relay.server().service(0);
            p.service();
        }
        return done();
    };
    std::vector<std::unique_ptr<RawPeer>> passing;
    for (int i = 0; i < 30; ++i) {
        RawPeer& p = *passing.emplace_back(std::make_unique<RawPeer>(relay.port()));
        ASSERT_TRUE(serviceWith(p, [&] { return p.connected; })) << "peer " << i << " found no slot";
        wire::Hello hello = testsupport::masterHello(o);
        hello.toNameServer = true;
        p.send(hello);
        // Serviced no more once answered, so the relay's goodbye stays unacknowledged.
        ASSERT_TRUE(serviceWith(p, [&] { return p.count<wire::MasterAddress>() == 1; }));
    }
    EXPECT_EQ(relay.server().clientCount(), 0u) << "a passing peer holds a place";

    Pump pump(relay);
    TestClient newcomer{relay.port(), "newcomer", o};
    pump.add(newcomer);
    newcomer->connectToRegion("EU");
    ASSERT_TRUE(pump.until([&] { return newcomer.hasError(wire::kServerFull); }, 2))
        << "not refused; state " << engine::stateName(newcomer->state());
    EXPECT_EQ(relay.logged("the relay is full"), 1u);

    passing.clear();
    newcomer->reset(); // as the game does on the error state
    ASSERT_TRUE(pump.until([&] { return newcomer->isInLobby(); })) << "the freed slots were not given";
}

// One address may hold only so many places and rooms, and a peer idle in the lobby is let go,
// so one address cannot lock the others out.
TEST(RelayAddressLimitsTest, OneAddressHoldsOnlyItsShareAndIdlersAreLetGo)
{
    relay::RelayOptions o = testsupport::testRelayOptions();
    o.maxPeersPerAddress = 4;
    o.maxRoomsPerAddress = 2;
    o.lobbyIdleTimeoutMs = 400;
    TestRelay relay(o);
    ASSERT_TRUE(relay.started());
    Pump pump(relay);
    std::vector<std::unique_ptr<TestClient>> clients;
    auto connect = [&](const std::string& name) -> TestClient& {
        TestClient& c = *clients.emplace_back(std::make_unique<TestClient>(relay.port(), name, o));
        pump.add(c);
        c->connectToRegion("EU");
        return c;
    };
    TestClient& a = connect("A");
    TestClient& b = connect("B");
    TestClient& c = connect("C");
    ASSERT_TRUE(pump.until([&] { return a->isInLobby() && b->isInLobby() && c->isInLobby(); }));
    ASSERT_TRUE(a->createRoom("A", {}));
    ASSERT_TRUE(b->createRoom("B", {}));
    ASSERT_TRUE(pump.until([&] { return a->isJoinedToRoom() && b->isJoinedToRoom(); }));
    ASSERT_TRUE(c->createRoom("C", {}));
    ASSERT_TRUE(pump.until([&] { return c.answered(RealtimeOperation::createRoom, wire::kAddressLimit); }));
    ASSERT_TRUE(c->joinRandomRoom());
    ASSERT_TRUE(pump.until([&] { return c->isJoinedToRoom(); })) << "joining others' rooms is not limited";

    RawPeer idler(relay.port());
    pump.add(idler);
    ASSERT_TRUE(pump.until([&] { return idler.connected; }));
    idler.send(testsupport::masterHello(o));
    ASSERT_TRUE(pump.until([&] { return idler.count<wire::Welcome>() == 1; }));
    TestClient& e = connect("E");
    ASSERT_TRUE(pump.until([&] { return e.hasError(wire::kAddressLimit); })) << "a fifth place was given";

    ASSERT_TRUE(pump.until([&] { return !idler.connected; })) << "the idler was kept";
    EXPECT_EQ(relay.logged("idle in the lobby"), 1u);
    EXPECT_TRUE(a->isJoinedToRoom() && b->isJoinedToRoom() && c->isJoinedToRoom()) << "members are not idle";
    TestClient& f = connect("F");
    ASSERT_TRUE(pump.until([&] { return f->isInLobby(); })) << "the idler's place is free again";
}

} // namespace
