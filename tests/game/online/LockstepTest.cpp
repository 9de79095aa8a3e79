// The turn exchange of an online battle: the turn's events, players who leave or are dropped, and
// the line of a game that waits for a silent player.

#include "game/online/Lockstep.h"

#include "OnlineGames.h"
#include "game/battle/hud/BattleHud.h"
#include "game/battle/hud/OptionButton.h"
#include "game/lib/ombrelLang.h"
#include "game/online/OnlineSession.h"
#include "tests/support/UdpProxy.h"

#include <gmock/gmock.h>

namespace game {
namespace {

namespace wire = engine::wire;

// Each case splits a turn for frames 7 to 8 into events, decodes each one and joins the commands
// in event order. The joined list and the hash must equal what went in, whether one event or
// several carried them.
TEST(TurnEventTest, TurnsGoAsOneEventOrSeveralWhenTheirCommandsDoNotFitOne)
{
    struct Case
    {
        const char* name;
        std::size_t commands, textBytes;
        bool several;
    };
    for (const Case& c : {Case{"empty", 0, 0, false}, Case{"a few sends", 3, 20, false},
                          Case{"a long drag", 30, 20, false}, Case{"more than a packet", 200, 40, true}}) {
        SCOPED_TRACE(c.name);
        Turn turn{7, 8, "0 hash", {}};
        // Frames alternate 7, 8, 7, 8 and each text ends in its own number, so a command that is
        // lost, doubled or moved at the border between two events breaks the comparison below.
        for (std::size_t i = 0; i < c.commands; ++i)
            turn.commands.push_back({7 + static_cast<long long>(i % 2), 0, static_cast<int>(i), "send",
                                     std::string(c.textBytes, 'x') + std::to_string(i)});
        const std::vector<wire::Content> events = encodeTurn(turn);
        ASSERT_EQ(events.size() > 1, c.several) << events.size() << " events";
        Turn back{7, 8, "", {}};
        for (std::size_t i = 0; i < events.size(); ++i) {
            EXPECT_FALSE(wire::encode(wire::RaiseEvent{EVENT_GAME_TURN, false, events[i]}).empty())
                << "event " << i << " fits a packet";
            std::string why;
            const std::optional<Turn> part = decodeTurn(events[i], why);
            ASSERT_TRUE(part) << why;
            EXPECT_EQ(part->from, 7);
            // With three events the ranges read 7 to 6, 7 to 6 and 7 to 8. An end one below the
            // start covers no frame, so the frames count as covered only once the last commands
            // have come. decodeTurn has to accept that empty range, yet refuse 5 to 3 in the next
            // test.
            EXPECT_EQ(part->to, i + 1 == events.size() ? 8 : 6) << "only the last covers the frames";
            back.commands.insert(back.commands.end(), part->commands.begin(), part->commands.end());
            if (i + 1 == events.size()) back.hash = part->hash;
        }
        EXPECT_EQ(back.commands, turn.commands);
        EXPECT_EQ(back.hash, "0 hash");
    }
}

TEST(TurnEventTest, ContentThatIsNoTurnIsRefused)
{
    // [from, to, hash] and then the command lines.
    const auto turn = [](wire::Value from, std::int64_t to, std::vector<wire::Value> rest = {}) {
        wire::Content c{std::move(from), to, std::string()};
        c.insert(c.end(), rest.begin(), rest.end());
        return c;
    };
    // Each row breaks a rule of the layout; the first two are too short to hold the three leading
    // values.
    const std::vector<wire::Content> bad{
        {},
        {std::int64_t{1}, std::int64_t{2}},
        turn(std::string("1"), 2),
        {std::int64_t{1}, std::int64_t{2}, std::int64_t{0}}, // the hash not a text
        turn(std::int64_t{0}, 2),                            // no frame 0
        turn(std::int64_t{5}, 3),                            // ends before it starts
        turn(std::int64_t{1}, 2, {std::int64_t{4}}),         // commands not a text
        turn(std::int64_t{1}, 2, {std::string("1 0 send")}), // no text field
        turn(std::int64_t{1}, 2, {std::string("x 0 send a")}),
        turn(std::int64_t{1}, 2, {std::string("1 0  a")}),       // no kind
        turn(std::int64_t{1}, 2, {std::string("\n1 0 send a")}), // an empty line
    };
    // The reason string is new for each case, so a text left by the case before cannot pass for
    // this one's reason.
    for (std::size_t i = 0; i < bad.size(); ++i) {
        std::string why;
        EXPECT_FALSE(decodeTurn(bad[i], why)) << "case " << i;
        EXPECT_FALSE(why.empty()) << "case " << i;
    }
    std::string why;
    // The same builder with a well-formed line for frame 2, inside the range 1 to 2, is accepted.
    // This shows that the refusals above come from the broken part and not from the builder.
    const std::optional<Turn> sound =
        decodeTurn(turn(std::int64_t{1}, 2, {std::string("2 0 send 1xl1x1VS3/full")}), why);
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->commands, (std::vector<BattleCommand>{{2, 0, 0, "send", "1xl1x1VS3/full"}}));
}

// Three players; the relay lets a silent one go after 3 s of the wall clock.
class LeavingTest : public test::OnlineGames
{
protected:
    LeavingTest() : test::OnlineGames(options()) {}
    static relay::RelayOptions options()
    {
        relay::RelayOptions o = testsupport::fastGamesRelayOptions();
        // The wait line is timed by a game's own clock, which runs many times faster than the wall
        // clock, so its ten seconds fit into these 3 s. With a much shorter timeout the relay
        // could drop the silent player before the line appears.
        o.peerTimeoutMs = 3000;
        return o;
    }
    // A failed ASSERT only returns from this helper, so the caller has to check HasFatalFailure
    // before it uses the battles.
    void openThree(test::OnlineGame& a, test::OnlineGame& b, test::OnlineGame& c)
    {
        for (test::OnlineGame* g : {&a, &b, &c}) enterLobby(*g);
        a.touch(*a.lobby()->create_btn);
        ASSERT_TRUE(until([&] { return a.inRoom(); }));
        // The next player joins only after the one before is in the room, which keeps the order of
        // joining fixed.
        for (test::OnlineGame* g : {&b, &c}) {
            g->touch(*g->lobby()->join_btn);
            ASSERT_TRUE(until([&] { return g->inRoom(); }));
        }
        ASSERT_TRUE(until([&] { return a.showsLine("3/4") && b.showsLine("3/4") && c.showsLine("3/4"); }));
        ASSERT_TRUE(a.touchLine("toxic"));
        // The domain chosen by the first player must show on both others before anyone marks
        // ready.
        ASSERT_TRUE(until([&] { return b.showsLine("domain: toxic") && c.showsLine("domain: toxic"); }));
        for (test::OnlineGame* g : {&a, &b, &c}) ASSERT_TRUE(g->touchLine("ready"));
        ASSERT_TRUE(until([&] {
            // A game has no battle until its screen opens, so the pointer is tested before the
            // loaded state.
            for (test::OnlineGame* g : {&a, &b, &c})
                if (!g->battle() || !g->battle()->loaded()) return false;
            return true;
        }));
    }

public:
    // Filters the commands a battle has applied, in the order it applied them. It is public
    // because the connection test calls it without deriving from this fixture.
    static std::vector<BattleCommand> leaves(const screenGame& b)
    {
        std::vector<BattleCommand> out;
        for (const BattleCommand& c : b.commands.applied)
            if (c.kind == "leave") out.push_back(c);
        return out;
    }
};

TEST_F(LeavingTest, LeavingAndDroppedPlayersLeaveAtOneFrameOnEveryGameAndTheWaitIsNamed)
{
    ASSERT_TRUE(relay.started());
    test::OnlineGame& a = add("a");
    test::OnlineGame& b = add("b");
    test::OnlineGame& c = add("c");
    openThree(a, b, c);
    if (HasFatalFailure()) return;
    // The shared pointers keep each battle readable after its game has moved to another screen.
    const std::shared_ptr<screenGame> battleA = a.battle(), battleB = b.battle(), battleC = c.battle();
    ASSERT_TRUE(until([&] { return battleA->battleFrames >= 48 && battleB->battleFrames >= 48; }));

    // C leaves by the pause menu's exit.
    const int sideC = battleC->player_gid;
    c.touch(*battleC->hud.option_menu_btn);
    c.touch(*battleC->hud.option_exit_btn);
    ASSERT_TRUE(until([&] { return !leaves(*battleA).empty() && !leaves(*battleB).empty(); }))
        << "both others apply C's leave";
    // Exactly one leave is required before the lists are compared and their first entry is read.
    ASSERT_EQ(leaves(*battleA).size(), 1u);
    EXPECT_EQ(leaves(*battleA), leaves(*battleB)) << "at the same frame, with the same order";
    EXPECT_EQ(leaves(*battleA)[0].side, sideC);
    EXPECT_EQ(leaves(*battleA)[0].text, c.name());
    EXPECT_EQ(log.count("msg: " + c.name() + " left the battle"), 2u) << "both others are told";
    const long long leftAt = leaves(*battleA)[0].frame;
    ASSERT_TRUE(until([&] {
        return battleA->battleFrames >= leftAt + 48 && battleB->battleFrames >= leftAt + 48;
    })) << "A and B play on without C";

    // B's game hangs: A waits, names B after ten seconds of waiting, and plays on once the relay
    // lets B go.
    frozen.insert(&b);
    // The wait is measured on A's clock, since A is the game that shows the line.
    const double hungAt = a.rt.systemTimer();
    ASSERT_TRUE(until([&] { return lockstepCounts(*battleA)->showsWaitLine; }, 5));
    EXPECT_GE(a.rt.systemTimer() - hungAt, kWaitLineMs);
    EXPECT_LT(a.rt.systemTimer() - hungAt, kWaitLineMs + 1000);
    EXPECT_EQ(lockstepCounts(*battleA)->waitLine, "Waiting for: " + b.name());
    // A's frame count stands still while it waits, so this is the last frame it ran. If it is 200,
    // B's leave must be applied at frame 201.
    const long long waitedAt = battleA->battleFrames;
    ASSERT_TRUE(until([&] { return leaves(*battleA).size() == 2; }, 10)) << "the relay drops B";
    EXPECT_EQ(leaves(*battleA)[1].side, battleB->player_gid);
    EXPECT_EQ(leaves(*battleA)[1].frame, waitedAt + 1) << "the first frame A had not run";
    ASSERT_TRUE(until([&] { return battleA->battleFrames >= waitedAt + 48; })) << "A plays on alone";
    EXPECT_FALSE(lockstepCounts(*battleA)->showsWaitLine);
    EXPECT_EQ(log.count("ignored"), 0u);
}

class TurnCommandsTest : public test::OnlineGames
{
};

// A command that no turn can carry must not be applied here alone: the battles would part.
TEST_F(TurnCommandsTest, ACommandTooLongForATurnIsAppliedByNoGame)
{
    ASSERT_TRUE(relay.started());
    test::OnlineGame& a = add("a");
    test::OnlineGame& b = add("b");
    startOnlineBattle(a, b, "toxic");
    if (HasFatalFailure()) return;
    const std::shared_ptr<screenGame> battleA = a.battle(), battleB = b.battle();
    // The text alone fills kMaxTextBytes, and a command line also carries the frame and the kind
    // in front of it, so the whole line exceeds that length.
    const std::string text(engine::wire::kMaxTextBytes, 'x');
    issueCommand(*battleA, "send", text);
    // A short command issued straight after shows that the refused one does not block those that
    // follow.
    issueCommand(*battleA, "send", "1xl1x1VS3/full");
    const long long at = battleA->battleFrames;
    // One second of battle, 24 frames, leaves time for the short command to reach both games and
    // be applied.
    ASSERT_TRUE(until([&] { return battleA->battleFrames >= at + 24 && battleB->battleFrames >= at + 24; }));
    const auto sends = [](const screenGame& battle) {
        std::vector<std::string> texts;
        for (const BattleCommand& c : battle.commands.applied)
            if (c.kind == "send") texts.push_back(c.text);
        return texts;
    };
    EXPECT_EQ(sends(*battleA), std::vector<std::string>{"1xl1x1VS3/full"});
    EXPECT_EQ(sends(*battleA), sends(*battleB));
}

// Each game reaches the relay's master through a hop of its own; cutting a hop loses that game's
// connection, as a network that goes away does.
struct Hops
{
    testsupport::UdpProxy a, b;
};

// Hops comes first among the bases so that both proxies exist, with their ports, before
// OnlineGames is built from options that name those ports. As members of this class they would be
// built too late.
class ConnectionLostTest : protected Hops, public test::OnlineGames
{
protected:
    ConnectionLostTest() : test::OnlineGames(options(*this))
    {
        // The relay's port can be read only here, once the OnlineGames base holds the relay.
        a.forwardTo(relay.port());
        b.forwardTo(relay.port());
        alsoService = [this] {
            // While cut is set, packets of the first hop move in neither direction; the second hop
            // goes on as before. The flag is read at each call, so a test can set it in
            // mid-battle.
            if (!cut) a.toRelay(1000), a.toClients();
            b.toRelay(1000), b.toClients();
        };
    }
    // The name server hands out the hops in turn: the first game to connect gets a's.
    static relay::RelayOptions options(const Hops& hops)
    {
        relay::RelayOptions o = testsupport::fastGamesRelayOptions();
        o.peerTimeoutMs = 3000;
        o.masters = {{"127.0.0.1", hops.a.port()}, {"127.0.0.1", hops.b.port()}};
        return o;
    }
    bool cut = false;
};

TEST_F(ConnectionLostTest, AGameThatLosesTheRelaySaysSoAndGoesBackToTheLobbyWhileTheOtherPlaysOn)
{
    ASSERT_TRUE(relay.started());
    // The qualified name means the proxy, not the game of the same name declared next.
    ASSERT_NE(Hops::a.port(), 0);
    test::OnlineGame& a = add("a");
    test::OnlineGame& b = add("b");
    startOnlineBattle(a, b, "toxic");
    if (HasFatalFailure()) return;
    const std::shared_ptr<screenGame> battleA = a.battle(), battleB = b.battle();
    ASSERT_TRUE(until([&] { return battleA->battleFrames >= 48 && battleB->battleFrames >= 48; }));

    cut = true;
    // The screen pointer is tested first because it may be empty.
    ASSERT_TRUE(until([&] { return a.screen() && a.screen()->name == "lobby"; }, 30))
        << "A leaves its battle for the lobby";
    const std::string lost = get_txt(a.app.language, "online_connection_lost");
    // A missing text would come back as its own key, and the count below would then match a
    // message that shows the bare key.
    EXPECT_NE(lost, "online_connection_lost") << "the line has a text";
    // Both games write to one log, so a count of one also proves that B's player is not told.
    EXPECT_EQ(log.count("msg: " + lost), 1u) << "A's player is told, once";
    EXPECT_TRUE(battleA->dead);

    // B learns of the loss through the relay's timeout, as a leave command in its own battle.
    ASSERT_TRUE(until([&] { return !LeavingTest::leaves(*battleB).empty(); }, 10)) << "the relay drops A";
    const long long leftAt = LeavingTest::leaves(*battleB)[0].frame;
    ASSERT_TRUE(until([&] { return battleB->battleFrames >= leftAt + 48; })) << "B plays on";
    // B must still hold the same battle object, neither closed nor opened again.
    EXPECT_EQ(b.battle(), battleB);
    EXPECT_FALSE(lockstepCounts(*battleB)->showsWaitLine);
}

} // namespace
} // namespace game
