// The arena battle with the game's client in a room of a real relay, and a bare client as the
// other player: what the battle raises, and which received sends it replays.

#include "battle/PlayFixture.h"
#include "game/battle/play/BattleInput.h"
#include "game/battle/play/SendCommand.h"
#include "game/online/OnlineSession.h"
#include "tests/support/RelayFixture.h"

#include <thread>

namespace game {
namespace {

namespace wire = engine::wire;

// Puts the game's client and a bare one in the same room, both serviced by hand in this thread.
// Network rounds and battle frames advance separately: until() and settle() move messages only,
// and frame() moves the battle, so a test can look at a command after it arrives and before it is
// applied.
class SquadExchangeTest : public PlayFixture
{
protected:
    // The order decides the actor numbers. The game creates the room first and becomes actor 1,
    // and the other joins once the room exists and becomes actor 2. sendsReceived() filters by
    // sender 1 and the battles give the game side 1, so both numbers are asserted.
    void SetUp() override
    {
        ASSERT_TRUE(relay.started());
        app.relay = {"127.0.0.1", relay.port(), relay.options().appId, ""};
        makeLobbyClient(app, {});
        app.client->connectToRegion("EU");
        other->connectToRegion("EU");
        ASSERT_TRUE(until([&] { return app.client->isInLobby() && other->isInLobby(); }));
        createRandomGame(app);
        ASSERT_TRUE(until([&] { return app.client->isJoinedToRoom(); }));
        other->joinRandomRoom();
        ASSERT_TRUE(until([&] { return app.client->myRoomActors().size() == 2; }));
        ASSERT_EQ(app.client->myActor().number, 1);
        ASSERT_EQ(other->myActor().number, 2);
        app.login_obj.option_lock = false;
        app.login_obj.option_sent = true; // whole squads: no stay-behind squads to count
    }

    // The game plays side 1 from hive "1" and the foe holds hive "5". Ownership is set after
    // loading, when the hives exist.
    std::shared_ptr<screenGame> battleOnArena(bool multiplayer)
    {
        GameParams params;
        params.map_name = "map80";
        params.player_gid = 1;
        params.multiplayer = multiplayer;
        auto battle = screenGame::create(app, rt, &params);
        load(*battle);
        own(hive(*battle, "1"), 1);
        own(hive(*battle, "5"), 2);
        return battle;
    }

    // Runs at least one full round before asking for the condition, and gives up with false after
    // the given real time. No battle frame passes here.
    bool until(const std::function<bool()>& done, double seconds = 5)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            relay.server().service(0);
            app.client->service();
            other->service();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    void settle()
    {
        // The condition never holds, so the full 0.3 seconds pass. That gives an unwanted message
        // time to arrive before a test claims there was none.
        until([] { return false; }, 0.3);
    }

    std::vector<std::string> sendsReceived() const
    {
        // Reads what the other client got over the network, not what the battle meant to send, in
        // order of arrival.
        std::vector<std::string> texts;
        for (const auto& e : other.events)
            if (e.code == EVENT_GAME_UNITSENT && e.content.size() == 1 && e.sender == 1)
                texts.push_back(std::get<std::string>(e.content.front()));
        return texts;
    }
    void raise(const wire::Value& content) { other->raiseEvent(EVENT_GAME_UNITSENT, {content}, false); }

    // Declared before the client, whose initialiser takes the port and options from it.
    testsupport::TestRelay relay;
    testsupport::TestClient other{relay.port(), "other", relay.options()};
};

TEST_F(SquadExchangeTest, LocalSendsAreRaisedWithTheirAmountButNotForASquadAtItsTarget)
{
    auto battle = battleOnArena(true);
    Squad& sent = squadAt(*battle, "1", "l1", 20, 1);
    issueSend(*battle, sent, *battle->node("3"));
    Squad& home = squadAt(*battle, "1", "l1", 20, 1);
    issueSend(*battle, home, *battle->node("1"));
    // The lock is switched on between two sends, before any network round. The first still reads
    // "/full" and the later one "/full+lock", so the options are fixed when a send is issued.
    app.login_obj.option_lock = true;
    Squad& few = squadAt(*battle, "1", "l1", 9, 1);
    issueSend(*battle, few, *battle->node("3")); // the local rules will refuse it: still raised

    ASSERT_TRUE(until([&] { return sendsReceived().size() >= 2; }));
    // Two sends are expected, and the extra wait would let a third, from the squad already at its
    // target, show up.
    settle();
    EXPECT_EQ(sendsReceived(), (std::vector<std::string>{sent._id + "VS3/full", few._id + "VS3/full+lock"}))
        << "the squad at its target raises nothing; each carries its amount";
    frame();
    EXPECT_EQ(sent.path.back().id, "3");
    EXPECT_TRUE(few.path.empty());
}

TEST_F(SquadExchangeTest, AReceivedSendOfAnotherSideIsAppliedAtTheNextFrameAndNotEchoed)
{
    auto battle = battleOnArena(true);
    Squad& foe = squadAt(*battle, "5", "l1", 20, 2);
    Squad& mine = squadAt(*battle, "1", "l1", 20, 1);
    raise(mine._id + "VS3/full"); // the local side moves by local input only
    raise(std::int64_t{5});       // not a text
    raise(foe._id + "VS3/full");
    ASSERT_TRUE(until([&] { return !battle->commands.pending.empty(); }));
    // Lets all three messages arrive while the battle stands still. The foe's path is still empty
    // afterwards, because a received send waits in the pending list until the next frame.
    settle();
    EXPECT_TRUE(foe.path.empty());
    frame();
    EXPECT_EQ(foe.path.back().id, "3");
    EXPECT_TRUE(mine.path.empty());
    settle();
    EXPECT_TRUE(sendsReceived().empty()) << "a replayed send is not echoed";
}

TEST_F(SquadExchangeTest, ASinglePlayerBattleNeitherRaisesNorReceivesAndATornDownOneIgnoresSends)
{
    auto single = battleOnArena(false);
    Squad& mine = squadAt(*single, "1", "l1", 20, 1);
    Squad& foe = squadAt(*single, "5", "l1", 20, 2);
    issueSend(*single, mine, *single->node("3"));
    // No frame has run since the send was issued, whereas an online battle applies it in a frame.
    EXPECT_EQ(mine.path.back().id, "3") << "applied at once";
    raise(foe._id + "VS3/full");
    settle();
    frame();
    EXPECT_TRUE(sendsReceived().empty());
    EXPECT_TRUE(foe.path.empty());
    single->removeAll();

    auto online = battleOnArena(true);
    Squad& later = squadAt(*online, "5", "l1", 20, 2);
    // The local pointer keeps the battle object after the teardown, so its pending list can still
    // be read to show that the send did not get in.
    online->removeAll();
    raise(later._id + "VS3/full");
    settle();
    EXPECT_TRUE(online->commands.pending.empty());
}

} // namespace
} // namespace game
