// The arena battle with the game's client in a room of a real relay, and a bare client as the
// other player: what the battle raises, and which received sends it replays.

#include "battle/PlayFixture.h"
#include "game/battle/play/BattleInput.h"
#include "game/online/OnlineSession.h"
#include "tests/support/RelayFixture.h"

#include <thread>

namespace game {
namespace {

namespace wire = engine::wire;

class SquadExchangeTest : public PlayFixture
{
protected:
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
        until([] { return false; }, 0.3);
    }

    std::vector<std::string> sendsReceived() const
    {
        std::vector<std::string> texts;
        for (const auto& e : other.events)
            if (e.code == EVENT_GAME_UNITSENT && e.content.size() == 1 && e.sender == 1)
                texts.push_back(std::get<std::string>(e.content.front()));
        return texts;
    }
    void raise(const wire::Value& content) { other->raiseEvent(EVENT_GAME_UNITSENT, {content}, false); }

    testsupport::TestRelay relay;
    testsupport::TestClient other{relay.port(), "other", relay.options()};
};

TEST_F(SquadExchangeTest, LocalSendsAreRaisedBeforeTheSendingRulesButNotForASquadAtItsTarget)
{
    auto battle = battleOnArena(true);
    Squad& sent = squadAt(*battle, "1", "l1", 20, 1);
    ASSERT_TRUE(sentUnit(*battle, sent, *battle->node("3")).value_or(false));

    Squad& home = squadAt(*battle, "1", "l1", 20, 1);
    EXPECT_FALSE(sentUnit(*battle, home, *battle->node("1")).value_or(true));

    app.login_obj.option_lock = true;
    Squad& few = squadAt(*battle, "1", "l1", 9, 1);
    EXPECT_FALSE(sentUnit(*battle, few, *battle->node("3")).value_or(true)) << "too few under the lock";

    Squad& foe = squadAt(*battle, "5", "l1", 20, 2);
    app.login_obj.option_lock = false;
    sentUnit(*battle, foe, *battle->node("3"));

    ASSERT_TRUE(until([&] { return sendsReceived().size() >= 2; }));
    settle();
    EXPECT_EQ(sendsReceived(), (std::vector<std::string>{sent._id + "VS3/full", few._id + "VS3/full+lock"}))
        << "the squad at its target raises nothing, nor does another side's squad; each carries its amount";
}

TEST_F(SquadExchangeTest, AReceivedSendIsReplayedOnlyForTheSendersOwnLiveSquadAndANode)
{
    auto battle = battleOnArena(true);
    Squad& foe = squadAt(*battle, "5", "l1", 20, 2);
    Squad& mine = squadAt(*battle, "1", "l1", 20, 1);
    const std::size_t squads = battle->units.size();

    raise(mine._id + "VS3/full"); // the local side moves by local input only
    raise("2xl1x99VS3/full");     // a squad never made here
    raise(foe._id + "VS42/full"); // no such node
    raise(foe._id + "3/full");    // no separator
    raise(foe._id + "VS3");       // no amount
    raise(foe._id + "VS3/most");  // no such amount
    raise(std::int64_t{5});       // not a text
    raise(foe._id + "VS3/full");  // the one sound send, last
    ASSERT_TRUE(until([&] { return !foe.path.empty(); }));

    EXPECT_EQ(foe.tar->_id, "6");
    EXPECT_EQ(foe.path.back().id, "3");
    EXPECT_EQ(foe.act, "moving");
    EXPECT_TRUE(mine.path.empty());
    EXPECT_EQ(mine.act, "idle");
    EXPECT_EQ(battle->units.size(), squads);
    settle();
    EXPECT_TRUE(sendsReceived().empty()) << "a replayed send is not echoed";
}

// The sender's amount splits the squad, whatever the receiving player's own options: 30 on hive 5.
TEST_F(SquadExchangeTest, AReplayedSendSplitsTheSquadByTheSendersAmount)
{
    struct Case
    {
        const char* amount;
        bool localFull, localLock;
        double sent, kept; // kept: the stay-behind squad on hive 5 (0: none)
    };
    for (const Case& c : {Case{"half", true, false, 15, 15}, Case{"full", false, true, 30, 0},
                          Case{"half+lock", true, false, 20, 10}, Case{"full+lock", false, false, 20, 10}}) {
        SCOPED_TRACE(c.amount);
        app.login_obj.option_sent = c.localFull;
        app.login_obj.option_lock = c.localLock;
        auto battle = battleOnArena(true);
        Squad& foe = squadAt(*battle, "5", "l1", 30, 2);
        raise(foe._id + "VS3/" + c.amount);
        ASSERT_TRUE(until([&] { return !foe.path.empty(); }));
        EXPECT_EQ(foe.nano, c.sent);
        double kept = 0;
        for (const Squad* s : battle->getUnitsByHive(battle->node("5")))
            if (s != &foe && s->gid == 2) kept += s->nano;
        EXPECT_EQ(kept, c.kept);
        battle->removeAll();
    }
}

TEST_F(SquadExchangeTest, ASinglePlayerBattleNeitherRaisesNorReceivesAndATornDownOneIgnoresSends)
{
    auto single = battleOnArena(false);
    Squad& mine = squadAt(*single, "1", "l1", 20, 1);
    Squad& foe = squadAt(*single, "5", "l1", 20, 2);
    ASSERT_TRUE(sentUnit(*single, mine, *single->node("3")).value_or(false));
    raise(foe._id + "VS3/full");
    settle();
    EXPECT_TRUE(sendsReceived().empty());
    EXPECT_TRUE(foe.path.empty());
    single->removeAll();

    auto online = battleOnArena(true);
    Squad& later = squadAt(*online, "5", "l1", 20, 2);
    online->removeAll();
    raise(later._id + "VS3/full");
    settle();
    EXPECT_TRUE(later.path.empty());
}

} // namespace
} // namespace game
