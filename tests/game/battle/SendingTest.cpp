/*
 * Plays small battles from the fixture's `arena()` and checks how squads are sent between hives.
 * One group of tests calls `sentUnit` directly and reads back the squad's amount, path and state;
 * `option_lock` and `option_sent` in the profile steer the result, so tests whose numbers depend
 * on them set them first. The other group feeds touches, keys and mouse moves into `rt` and
 * follows them through `battle->input` to the selection, the road preview and the applied battle
 * commands. Its touch points are world points, converted with the view's current offset and scale.
 */
#include "PlayFixture.h"
#include "game/battle/play/BattleCommands.h"
#include "game/battle/play/BattleInput.h"

#include <gmock/gmock.h>

namespace game {
namespace {

using SendingTest = PlayFixture;

// Compares by address, so what is left on the node is whatever a split put beside the sent squad.
// The pointers are borrowed from the battle and keep the order of `getUnitsByHive`.
std::vector<Squad*> othersOn(screenGame& battle, const std::string& node, const Squad& sent)
{
    std::vector<Squad*> out;
    for (Squad* s : battle.getUnitsByHive(battle.node(node)))
        if (s != &sent) out.push_back(s);
    return out;
}

TEST_F(SendingTest, LockAndHalfRulesSplitTheSquadAsTheTableSays)
{
    struct Case
    {
        bool lock, full;
        double nano;
        bool sent;
        double leaves, stays; // stays 0: no squad is split off
    };
    // Unlocked halves round the staying part down: of 25, 12 stay and 13 leave, and of 1 nothing
    // stays, so it goes whole. Locked, at least 10 stay, and half sending keeps a multiple of ten:
    // 39 keeps 10 and sends 29, 40 keeps 20. A locked half send is refused at 14 and goes at 15
    // with 5, while a locked full send already goes at 11 with 1.
    for (const Case& c : std::vector<Case>{
             {false, true, 7, true, 7, 0},
             {false, true, 0.5, false, 0.5, 0},
             {false, false, 25, true, 13, 12},
             {false, false, 0.4, false, 0.4, 0},
             {false, false, 1, true, 1, 0},
             {true, true, 9, false, 9, 0},
             {true, true, 10, false, 10, 0},
             {true, true, 11, true, 1, 10},
             {true, true, 60, true, 50, 10},
             {true, false, 14, false, 14, 0},
             {true, false, 15, true, 5, 10},
             {true, false, 39, true, 29, 10},
             {true, false, 40, true, 20, 20},
             {true, false, 41, true, 21, 20},
         }) {
        SCOPED_TRACE(std::string(c.lock ? "lock " : "") + (c.full ? "full " : "half ") +
                     std::to_string(c.nano));
        // A new arena for each row, because squads left on node 1 by an earlier row would show up
        // in `othersOn`.
        auto battle = arena();
        own(hive(*battle, "1"), 1);
        // `app` outlives the rows, so both switches are written each time; otherwise a row would
        // run with the setting of the one before.
        app.login_obj.option_lock = c.lock;
        app.login_obj.option_sent = c.full;
        Squad& s = squadAt(*battle, "1", "l1", c.nano, 1);
        // The result has three states: true for sent, false for refused, and no value when there
        // is no road. Each row has the road 1 -> 2 -> 3, so a missing value stops the test before
        // it is dereferenced.
        const std::optional<bool> result = sentUnit(*battle, s, *battle->node("3"));
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(*result, c.sent);
        EXPECT_DOUBLE_EQ(s.nano, c.leaves);
        const std::vector<Squad*> rest = othersOn(*battle, "1", s);
        // The original object is the part that travels and the remainder is a new squad of the
        // same side and type. Callers holding a reference to the sent squad therefore follow the
        // moving part.
        if (c.stays > 0) {
            ASSERT_EQ(rest.size(), 1u);
            EXPECT_DOUBLE_EQ(rest[0]->nano, c.stays);
            EXPECT_EQ(rest[0]->gid, 1);
            EXPECT_EQ(rest[0]->utype, "l1");
        } else {
            EXPECT_TRUE(rest.empty());
        }
        if (c.sent) {
            // The path leaves out the starting node, and `tar` is the next step on the road, node
            // 2, not the final target 3.
            EXPECT_EQ(pathIds(s), (std::vector<std::string>{"2", "3"}));
            EXPECT_EQ(s.tar.get(), battle->node("2"));
            EXPECT_EQ(s.act, "moving");
        } else {
            EXPECT_EQ(s.act, "idle");
            EXPECT_TRUE(s.path.empty());
        }
    }
}

TEST_F(SendingTest, OwnHiveIsRefusedRoadlessSendsSplitAndLightSquadsFlyFromAirHives)
{
    auto battle = arena();
    app.login_obj.option_sent = false;
    own(hive(*battle, "1"), 1);
    Squad& home = squadAt(*battle, "1", "l1", 20, 1);
    // The refusal has to come before the split: half sending is on, so a later check would leave
    // this squad at 10 instead of 20.
    EXPECT_EQ(sentUnit(*battle, home, *battle->node("1")), std::optional<bool>(false));
    EXPECT_DOUBLE_EQ(home.nano, 20);

    // Hive 7 has no road: nothing is returned, but the half split has happened.
    EXPECT_EQ(sentUnit(*battle, home, *battle->node("7")), std::nullopt);
    EXPECT_DOUBLE_EQ(home.nano, 10);
    EXPECT_EQ(othersOn(*battle, "1", home).size(), 1u);

    // Hive 8 is an air hive without roads: a light squad takes off for the target, a heavy one
    // finds no road.
    own(hive(*battle, "8"), 1);
    // Full sending from here on, so the take-off and the missing road are tested without a split
    // changing the amounts.
    app.login_obj.option_sent = true;
    Squad& light = squadAt(*battle, "8", "l1", 20, 1);
    EXPECT_EQ(sentUnit(*battle, light, *battle->node("5")), std::optional<bool>(true));
    EXPECT_EQ(light.act, "takeoff");
    // A flight has no steps between: the path holds just the target, and `tar` points to it at
    // once.
    EXPECT_EQ(pathIds(light), (std::vector<std::string>{"5"}));
    EXPECT_EQ(light.tar.get(), battle->node("5"));
    Squad& heavy = squadAt(*battle, "8", "h1", 20, 1);
    EXPECT_EQ(sentUnit(*battle, heavy, *battle->node("5")), std::nullopt);
    EXPECT_EQ(heavy.act, "idle");
}

TEST_F(SendingTest, SquadReplacedByAnUpgradeIsNotSplitOrSent)
{
    auto battle = arena();
    app.login_obj.option_sent = false;
    own(hive(*battle, "1"), 1);
    Squad& old = squadAt(*battle, "1", "l1", 30, 1);
    // The upgrade makes a new squad and marks the old one dead, but the old object still holds its
    // 30. The test needs both facts, hence the two assertions before sending.
    Squad* made = old.upgradeType(battle->nodePtr(*battle->node("1")), std::string("h1"));
    ASSERT_NE(made, nullptr);
    ASSERT_TRUE(old.dead);

    EXPECT_EQ(sentUnit(*battle, old, *battle->node("3")), std::optional<bool>(false));
    EXPECT_DOUBLE_EQ(old.nano, 30);
    EXPECT_TRUE(old.path.empty());
    // Only squads that are not dead count. Half of the old 30 split off as a live squad would add
    // 15 to the replacement's 30 and give 45.
    double live = 0;
    for (const auto& s : battle->units) live += s->dead ? 0 : s->nano;
    EXPECT_DOUBLE_EQ(live, 30) << "a split of the replaced squad would make amount out of nothing";
}

// Lets tests touch the battle at world points. A gesture is `began`, any number of `moved`, then
// `ended`; input keeps its mode, selection and preview between these calls, so a gesture left open
// reaches into the next one.
class TouchTest : public PlayFixture
{
protected:
    // Screen position of a world point.
    engine::Point screen(const screenGame& b, double wx, double wy) const
    {
        // Reads the view at the moment of the call, so a point stays right after scrolling. With
        // an offset of -80 and a scale of 1, world x 300 would be screen x 220.
        return {b.gamemc->x + wx * b.gamemc->xScale, b.gamemc->y + wy * b.gamemc->yScale};
    }
    void touch(const screenGame& b, engine::TouchPhase phase, double wx, double wy)
    {
        const engine::Point p = screen(b, wx, wy);
        rt.touch(phase, p.x, p.y);
    }
};

TEST_F(TouchTest, AHiveIsTouchedByItsRectangleAboveTheCentreNotBelowIt)
{
    auto battle = arena();
    holdBothSides(*battle);       // an ended battle takes no touch
    Hive& h = hive(*battle, "1"); // at (300, 500)
    own(h, 1);
    // World y grows downwards, so subtracting from the centre's 500 goes up.
    touch(*battle, engine::TouchPhase::began, 300, 500 - 100);
    EXPECT_TRUE(h.selected) << "100 units above the centre";
    EXPECT_EQ(battle->input.mode, BattleInput::Mode::select);
    touch(*battle, engine::TouchPhase::ended, 300, 500 - 100);
    EXPECT_FALSE(h.selected) << "the release ends the selection";
    // Waits longer than the half second in which a second touch counts as a double touch.
    frame(600);

    touch(*battle, engine::TouchPhase::began, 300, 500 + 30);
    EXPECT_FALSE(h.selected) << "30 units below the centre";
    EXPECT_EQ(battle->input.mode, BattleInput::Mode::scroll);
    touch(*battle, engine::TouchPhase::ended, 300, 500 + 30);
    EXPECT_EQ(battle->input.mode, BattleInput::Mode::none);
}

TEST_F(TouchTest, ASecondTouchWithinHalfASecondTriesTheUpgradeInsteadOfSelecting)
{
    auto battle = arena();
    holdBothSides(*battle); // an ended battle takes no touch
    // The battle's permission and the hive's own flag are both set, and the squad below has more
    // than the price, so nothing but the touch timing decides what happens.
    battle->upgradesAllowed = true;
    Hive& h = hive(*battle, "1");
    own(h, 1);
    h.upgradeable = true;
    Squad& payer = squadAt(*battle, "1", "l1", 50, 1);
    touch(*battle, engine::TouchPhase::began, 300, 440);
    touch(*battle, engine::TouchPhase::ended, 300, 440);
    const double first = *h.touchTime;
    frame(200);
    // Read after the 200 ms have run, so that a change of the amount during those frames is not
    // taken for part of the price.
    const double before = payer.nano;
    touch(*battle, engine::TouchPhase::began, 300, 440);
    EXPECT_FALSE(h.selected);
    EXPECT_EQ(battle->input.mode, BattleInput::Mode::none);
    // No frame has run since the touch, so the command was applied inside it, although it carries
    // the number of the next frame.
    EXPECT_EQ(h.lvl, 2);
    EXPECT_DOUBLE_EQ(payer.nano, before - 20) << "the level-1 upgrade costs 15 + 5";
    EXPECT_DOUBLE_EQ(*h.touchTime, first) << "the double touch keeps the first touch's time";
    touch(*battle, engine::TouchPhase::ended, 300, 440);
    ASSERT_FALSE(battle->commands.applied.empty());
    // The fields are frame, side, the command's place among that side's commands of the frame,
    // kind and text; for an upgrade the text is the hive's id.
    EXPECT_EQ(battle->commands.applied.back(),
              (BattleCommand{battle->battleFrames + 1, 1, 0, "upgrade", "1"}))
        << "the upgrade is a battle command";
}

TEST_F(TouchTest, DragOverTwoOwnHivesSendsBothAndDrawsSharedRoadsOnce)
{
    auto battle = arena();
    app.login_obj.option_sent = true;
    own(hive(*battle, "1"), 1);
    own(hive(*battle, "3"), 1);
    // Hive 5 belongs to another side, so the drag ends on it as the target, while passing over the
    // player's hive 3 adds that one to the selection.
    own(hive(*battle, "5"), 2);
    Squad& a = squadAt(*battle, "1", "l1", 20, 1);
    Squad& b = squadAt(*battle, "3", "l1", 20, 1);
    touch(*battle, engine::TouchPhase::began, 300, 440);
    touch(*battle, engine::TouchPhase::moved, 600, 440); // between hives: nothing under the finger
    touch(*battle, engine::TouchPhase::moved, 900, 440);
    EXPECT_TRUE(hive(*battle, "3").selected);
    touch(*battle, engine::TouchPhase::moved, 1500, 440);
    // 1 -> 2 -> 3 -> 6 -> 5 and 3 -> 6 -> 5 share two roads: four segments of 11 dots and a big dot.
    ASSERT_EQ(battle->input.segments.size(), 4u);
    std::vector<std::string> names;
    for (const PreviewSegment& seg : battle->input.segments) {
        names.push_back(seg.name);
        EXPECT_EQ(seg.group->numChildren(), 12u);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"1_2", "2_3", "3_6", "6_5"}));
    // Each segment hangs in the layer as one group, so the layer has 4 children and not the 48
    // dots.
    EXPECT_EQ(battle->previewLayer->numChildren(), 4u);

    // The big dot runs: one jump every 45 ms.
    const double x0 = battle->input.segments[0].bigDot->x;
    // Time adds up across calls: 44 ms are not enough for a jump, and the single millisecond that
    // follows completes the 45.
    turnPreview(*battle, 44);
    EXPECT_DOUBLE_EQ(battle->input.segments[0].bigDot->x, x0);
    turnPreview(*battle, 1);
    EXPECT_DOUBLE_EQ(battle->input.segments[0].bigDot->x, x0 + 30) << "a tenth of the 300-unit road";

    touch(*battle, engine::TouchPhase::ended, 1500, 440);
    // The release issues one send command per squad, applied at once as the next frame's.
    const long long next = battle->battleFrames + 1;
    // The command text is the squad's id, `VS`, the target hive and the sending mode. The third
    // field counts 0, 1 within the frame, so the squad of the hive selected first goes first.
    EXPECT_EQ(battle->commands.applied,
              (std::vector<BattleCommand>{{next, 1, 0, "send", a._id + "VS5/full"},
                                          {next, 1, 1, "send", b._id + "VS5/full"}}));
    EXPECT_EQ(pathIds(a), (std::vector<std::string>{"2", "3", "6", "5"}));
    EXPECT_EQ(pathIds(b), (std::vector<std::string>{"6", "5"}));
    EXPECT_EQ(a.act, "moving");
    EXPECT_EQ(b.act, "moving");
    EXPECT_EQ(battle->previewLayer->numChildren(), 0u);
    EXPECT_FALSE(hive(*battle, "1").selected);
    EXPECT_FALSE(hive(*battle, "3").selected);
}

TEST_F(TouchTest, ReleaseAwayFromHivesSendsNothingAndTouchesWaitWhilePaused)
{
    auto battle = arena();
    own(hive(*battle, "1"), 1);
    Squad& a = squadAt(*battle, "1", "l1", 20, 1);
    touch(*battle, engine::TouchPhase::began, 300, 440);
    touch(*battle, engine::TouchPhase::moved, 1500, 440);
    touch(*battle, engine::TouchPhase::moved, 1200, 200); // left every hive: the preview stays
    // The marker goes as soon as no hive is under the finger, but the segments remain until the
    // release, which clears them without a send.
    EXPECT_FALSE(battle->input.hasMarker);
    EXPECT_FALSE(battle->input.segments.empty());
    touch(*battle, engine::TouchPhase::ended, 1200, 200);
    EXPECT_EQ(a.act, "idle");
    EXPECT_TRUE(battle->input.segments.empty());

    battle->pause = true;
    touch(*battle, engine::TouchPhase::began, 300, 440);
    EXPECT_FALSE(hive(*battle, "1").selected);
    EXPECT_EQ(battle->input.mode, BattleInput::Mode::none);
}

TEST_F(TouchTest, KeysFlipSendingCastSpellsOncePerPressAndScrollWithinTheWorld)
{
    auto battle = arena();
    std::vector<std::tuple<int, double, double>> casts;
    // Replaces the battle's own casting, so the key presses are recorded here and no spell acts on
    // the arena.
    battle->hooks.castSpell = [&](int slot, double x, double y) { casts.emplace_back(slot, x, y); };
    const engine::Point p = screen(*battle, 1000, 300);
    engine::MouseEvent move;
    move.x = p.x;
    move.y = p.y;
    rt.mouse(move);
    // The mouse position is turned back into world units, the reverse of `screen`; the tiny
    // tolerance allows for rounding on the way there and back.
    EXPECT_NEAR(battle->input.mouseGX, 1000, 1e-9);
    EXPECT_NEAR(battle->input.mouseGY, 300, 1e-9);

    // Takes the switch as it is instead of setting it, since the key inverts whatever value it
    // finds.
    const bool full = app.login_obj.option_sent;
    rt.key({"leftShift", "down"});
    EXPECT_NE(app.login_obj.option_sent, full) << "pressing left shift flips the sending";
    rt.key({"leftShift", "up"});
    EXPECT_EQ(app.login_obj.option_sent, full) << "releasing it flips it back";

    // A second `down` without an `up` is a held key and must not cast again. Key 3 means slot 2,
    // as slots count from 0, and key 6 casts nothing.
    rt.key({"3", "down"});
    rt.key({"3", "down"});
    rt.key({"3", "up"});
    rt.key({"6", "down"});
    ASSERT_EQ(casts.size(), 1u);
    EXPECT_EQ(std::get<0>(casts[0]), 2);
    EXPECT_NEAR(std::get<1>(casts[0]), 1000, 1e-9);

    // The view scrolls 12 units a frame and stops at the world's edge.
    ASSERT_DOUBLE_EQ(battle->gamemc->x, -80);
    ASSERT_DOUBLE_EQ(battle->gamemc->y, 0);
    rt.key({"d", "down"});
    rt.key({"w", "down"});
    turnKeyboardScroll(*battle);
    EXPECT_DOUBLE_EQ(battle->gamemc->x, -92);
    EXPECT_DOUBLE_EQ(battle->gamemc->y, 0) << "no gap above the world";
}

} // namespace
} // namespace game
