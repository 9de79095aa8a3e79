// The battle's commands on the arena: the order they are applied in, what is refused, a send by its
// sender's amount, and a player's drag as commands.

#include "game/battle/play/BattleCommands.h"

#include "PlayFixture.h"
#include "game/battle/play/SendCommand.h"

#include <gmock/gmock.h>

namespace game {
namespace {

using BattleCommandsTest = PlayFixture;

// A kind that only notes when it is applied.
struct Probe
{
    std::vector<std::string> seen; // "<text>@<battleFrames when applied>"
    void install(screenGame& battle)
    {
        // The kind holds a pointer to this Probe, so the probe has to stay in place for as long as
        // the battle applies commands.
        addCommandKind(battle, "probe", [this](screenGame& b, const BattleCommand& c) {
            seen.push_back(c.text + "@" + std::to_string(b.battleFrames));
        });
    }
};

TEST_F(BattleCommandsTest, ScheduledCommandsApplyAtTheirFramesStartInFrameSideAndIssueOrder)
{
    auto battle = arena();
    holdBothSides(*battle);
    Probe probe;
    probe.install(*battle);
    std::vector<BattleCommand> observed;
    addCommandObserver(*battle, [&](const BattleCommand& c) { observed.push_back(c); });

    // f counts the frames already run, so f + 1 is the next one and the earliest a command can
    // still be scheduled for.
    const long long f = battle->battleFrames;
    // Scheduled out of order, as turns of several players arrive.
    for (const BattleCommand& c : std::vector<BattleCommand>{{f + 2, 2, 0, "probe", "c"},
                                                             {f + 1, 2, 0, "probe", "b"},
                                                             {f + 2, 1, 1, "probe", "f"},
                                                             {f + 1, 1, 0, "probe", "a"},
                                                             {f + 2, 1, 0, "probe", "e"},
                                                             {f + 3, 1, 0, "probe", "g"}})
        ASSERT_TRUE(scheduleCommand(*battle, c));
    frame();
    EXPECT_THAT(probe.seen, testing::ElementsAre("a@" + std::to_string(f), "b@" + std::to_string(f)))
        << "applied before the frame runs";
    frame();
    frame();
    const std::vector<std::string> texts = [&] {
        std::vector<std::string> t;
        for (const BattleCommand& c : observed) t.push_back(c.text);
        return t;
    }();
    // Order is by frame, then side, then issue number: f + 1 gives a (side 1) and b (side 2); f +
    // 2 gives e and f (side 1, numbers 0 and 1), then c (side 2); f + 3 gives g.
    EXPECT_THAT(texts, testing::ElementsAre("a", "b", "e", "f", "c", "g"));
    EXPECT_EQ(battle->commands.applied, observed);
    EXPECT_TRUE(battle->commands.pending.empty());

    // A frame that has run, and a kind nobody applies, are refused and said so.
    EXPECT_FALSE(scheduleCommand(*battle, {battle->battleFrames, 1, 5, "probe", "late"}));
    EXPECT_FALSE(scheduleCommand(*battle, {battle->battleFrames + 1, 1, 6, "dance", ""}));
    EXPECT_EQ(log.count("refused"), 2u);
    frame();
    EXPECT_EQ(observed.size(), 6u);

    // A paused battle applies nothing until it runs again.
    ASSERT_TRUE(scheduleCommand(*battle, {battle->battleFrames + 1, 1, 7, "probe", "held"}));
    // The pause holds the command back without dropping it: it applies on the first frame after
    // the pause ends.
    battle->pause = true;
    frame();
    EXPECT_EQ(observed.size(), 6u);
    battle->pause = false;
    frame();
    EXPECT_EQ(observed.size(), 7u);
}

TEST_F(BattleCommandsTest, SinglePlayerLocalCommandsApplyAtOnceStampedForTheNextFrame)
{
    auto battle = arena();
    holdBothSides(*battle);
    Probe probe;
    probe.install(*battle);
    frame();
    const long long f = battle->battleFrames;
    // No frame runs between these calls and the checks, so battleFrames is still f when they
    // apply; the stamp is f + 1, as on a command scheduled for the coming frame.
    issueCommand(*battle, "probe", "x");
    issueCommand(*battle, "probe", "y");
    issueCommand(*battle, "probe", "two\nlines");
    issueCommand(*battle, "dance", "z");
    EXPECT_THAT(probe.seen, testing::ElementsAre("x@" + std::to_string(f), "y@" + std::to_string(f)));
    ASSERT_EQ(battle->commands.applied.size(), 2u);
    // x took issue number 0 and y number 1; the text with a line break and the unknown kind are
    // refused and leave no entry.
    EXPECT_EQ(battle->commands.applied[1], (BattleCommand{f + 1, 1, 1, "probe", "y"}));
    EXPECT_EQ(log.count("refused"), 2u);
}

// 30 on hive 5 of side 2, whatever the local player's own options.
TEST_F(BattleCommandsTest, ASendSplitsBySendersAmountAndMovesOnlyTheSendersLiveSquadToANode)
{
    struct Case
    {
        const char* amount;
        bool localFull, localLock;
        double sent, kept; // kept: the stay-behind squad on hive 5 (0: none)
    };
    // The local options are the opposite of the amount in every case, so a send that read them
    // would split wrongly. Of 30, half sends 15 and full all 30; with lock both send 20 and leave
    // 10.
    for (const Case& c : {Case{"half", true, false, 15, 15}, Case{"full", false, true, 30, 0},
                          Case{"half+lock", true, false, 20, 10}, Case{"full+lock", false, false, 20, 10}}) {
        SCOPED_TRACE(c.amount);
        app.login_obj.option_sent = c.localFull;
        app.login_obj.option_lock = c.localLock;
        auto battle = arena();
        holdBothSides(*battle);
        own(hive(*battle, "5"), 2);
        Squad& foe = squadAt(*battle, "5", "l1", 30, 2);
        ASSERT_TRUE(
            scheduleCommand(*battle, {battle->battleFrames + 1, 2, 0, "send", foe._id + "VS3/" + c.amount}));
        frame();
        EXPECT_EQ(foe.nano, c.sent);
        EXPECT_EQ(foe.path.back().id, "3");
        // The sent part stays in foe itself and the rest is another squad, so foe is left out of
        // the sum: it may still be listed at hive 5.
        double kept = 0;
        for (const Squad* s : battle->getUnitsByHive(battle->node("5")))
            if (s != &foe && s->gid == 2) kept += s->nano;
        EXPECT_EQ(kept, c.kept);
        battle->removeAll();
    }

    auto battle = arena();
    holdBothSides(*battle);
    own(hive(*battle, "1"), 1);
    own(hive(*battle, "5"), 2);
    Squad& foe = squadAt(*battle, "5", "l1", 20, 2);
    Squad& mine = squadAt(*battle, "1", "l1", 20, 1);
    const std::size_t squads = battle->units.size();
    int order = 0;
    // All six are accepted at scheduling, which refuses a past frame or an unknown kind; the text
    // is judged only when the command is applied.
    for (const std::string& text : {mine._id + "VS3/full", // side 2 moves only its own squads
                                    std::string("2xl1x99VS3/full"), foe._id + "VS42/full", foe._id + "3/full",
                                    foe._id + "VS3", foe._id + "VS3/most"})
        ASSERT_TRUE(scheduleCommand(*battle, {battle->battleFrames + 1, 2, order++, "send", text}));
    frame();
    EXPECT_TRUE(foe.path.empty());
    EXPECT_TRUE(mine.path.empty());
    EXPECT_EQ(mine.act, "idle");
    EXPECT_EQ(battle->units.size(), squads);
    // These are the texts that break the form: no VS, no amount, and the unknown amount "most".
    // The other three are well formed and fail on the squad or the target instead.
    EXPECT_EQ(log.count("is not <squad>VS<target>/<amount>"), 3u);
}

} // namespace
} // namespace game
