/*
 * Drives a battle's HUD through taps, keys, resizes and direct calls, then reads back the HUD
 * objects, the world layer's scale and place, and the squads. The world is 2048 by 1024, so a 1280
 * by 720 window has two scales: 0.625 shows it whole and 0.703125 fills the screen. Options and
 * the current scale live in the shared app and outlast a battle, while the pause screen, radio box
 * and timed events belong to the battle. Options must therefore be set before the battle that
 * should start with them, and frame() or turnEvents() moves time on.
 */
#include "PlayFixture.h"
#include "engine/display/Text.h"
#include "game/battle/hud/OptionButton.h"
#include "game/battle/play/BattleCommands.h"
#include "game/battle/spells/SpellButton.h"
#include "game/shell/director/ScreenObj.h"
#include "game/shell/gui/Inject.h"
#include "game/shell/profile/Saves.h"
#include "support/DisplayTexts.h"

#include <cmath>

namespace game {
namespace {

// A test that touches the screen needs staged(), since arena() alone leaves the battle off the
// stage. Tests that go through act(), keys or the HUD functions get by with arena().
class HudTest : public PlayFixture
{
protected:
    HudTest() { app.runtime = &rt; } // the pointer navigation and the navigation between screens run on it

    // The arena on the stage, where touches and taps find its HUD.
    std::shared_ptr<screenGame> staged()
    {
        auto battle = arena();
        // Index 0 puts the battle below whatever the stage already holds, so a battle left there
        // by an earlier step would lie on top of it.
        rt.stage().insert(0, battle);
        return battle;
    }
    // Presses and releases at the screen place of the object's own origin. The object must be
    // visible and cover that point, and as both touches share one point the gesture holds no drag.
    void tapOn(const engine::DisplayObject& object)
    {
        const engine::Point p = object.localToContent(0, 0);
        rt.touch(engine::TouchPhase::began, p.x, p.y);
        rt.touch(engine::TouchPhase::ended, p.x, p.y);
    }
};

// Opens the pause with the menu button, uses the toggles and help under it, and closes it with the
// same button. Exit and restart exist from the start and change just their visibility, so they are
// checked before, during and after.
TEST_F(HudTest, OptionButtonsWorkWhilePausedAndExitAndRestartShowOnlyThen)
{
    auto battle = staged();
    BattleHud& hud = battle->hud;
    int helpPages = 0;
    // The pages are summed, so the later value of 1 stands for one call that asked for page 1.
    battle->hooks.showHelp = [&](int page) { helpPages += page; };
    ASSERT_TRUE(hud.option_menu_btn && hud.option_zoom_btn && hud.option_lock_btn && hud.option_sent_btn &&
                hud.option_help_btn);
    EXPECT_EQ(hud.option_quake_btn, nullptr) << "made only in cheat builds";
    EXPECT_FALSE(hud.option_exit_btn->isVisible);
    EXPECT_FALSE(hud.option_restart_btn->isVisible);
    // Taken while the button is hidden and used again during the pause: the same point picks
    // nothing first and a button afterwards, so visibility alone decides the pick.
    const engine::Point exitAt = hud.option_exit_btn->localToContent(0, 0);
    EXPECT_EQ(pickButton(battle->buttons, exitAt.x, exitAt.y), nullptr) << "a hidden button is not picked";

    tapOn(*hud.option_menu_btn);
    ASSERT_TRUE(battle->pause);
    ASSERT_TRUE(hud.pause_dark);
    EXPECT_EQ(battle->facemc->child(0), hud.pause_dark) << "under every other HUD object";
    EXPECT_TRUE(hud.option_exit_btn->isVisible);
    EXPECT_TRUE(hud.option_restart_btn->isVisible);
    EXPECT_NE(pickButton(battle->buttons, exitAt.x, exitAt.y), nullptr);
    EXPECT_NE(test::allText(*hud.pause_dark).find("kv27_pause_quote_"), std::string::npos)
        << "the quote key (the fixture has no language files)";

    // The toggles are compared with the options as they were, not with fixed values, because each
    // tap turns over whatever the profile held.
    const LoginObj before = app.login_obj;
    for (OptionButton* toggle :
         {hud.option_zoom_btn.get(), hud.option_lock_btn.get(), hud.option_sent_btn.get()})
        tapOn(*toggle);
    EXPECT_NE(app.login_obj.option_zoom, before.option_zoom);
    EXPECT_NE(app.login_obj.option_lock, before.option_lock);
    EXPECT_NE(app.login_obj.option_sent, before.option_sent);
    EXPECT_EQ(hud.option_lock_btn->iconPath(), "image/ico/lock.png");
    EXPECT_EQ(hud.option_sent_btn->iconPath(), "image/ico/full.png");
    // Not saved by the toggle, but by the profile's next save.
    EXPECT_FALSE(std::filesystem::exists(app.documentsDir / kSaveFile));
    ASSERT_TRUE(saveData(app));
    // Wiping the options in memory first makes sure that the values checked next come from the
    // saved file.
    app.login_obj = LoginObj{};
    loadData(app);
    EXPECT_NE(app.login_obj.option_lock, before.option_lock) << "read back from disk";
    EXPECT_NE(app.login_obj.option_sent, before.option_sent);
    tapOn(*hud.option_help_btn);
    EXPECT_EQ(helpPages, 1);
    EXPECT_TRUE(battle->pause) << "the toggles leave the pause on";

    tapOn(*hud.option_menu_btn);
    EXPECT_FALSE(battle->pause);
    EXPECT_EQ(hud.pause_dark, nullptr);
    EXPECT_FALSE(hud.option_exit_btn->isVisible);
    EXPECT_FALSE(hud.option_restart_btn->isVisible);
}

// pause_set with the state already in force must leave the pause screen alone. A second one would
// put another dark layer over the world and lose the pointer to the first, which resuming has to
// take away.
TEST_F(HudTest, PausingTwiceKeepsOnePauseScreenAndShiftRefreshesTheSendingIcon)
{
    auto battle = arena();
    pause_set(*battle, true);
    const auto first = battle->hud.pause_dark;
    pause_set(*battle, true);
    EXPECT_EQ(battle->hud.pause_dark, first);
    EXPECT_FALSE(first->removed());

    // The starting value is read first because the key turns the option over: full sending becomes
    // the half icon, and half sending becomes the full one.
    const bool full = app.login_obj.option_sent;
    rt.key({"leftShift", "down"});
    EXPECT_EQ(battle->hud.option_sent_btn->iconPath(), full ? "image/ico/half.png" : "image/ico/full.png");
}

TEST_F(HudTest, CheatBuildsHaveTheQuakeButton)
{
    // Has to come before arena(), because the HUD decides whether to make the quake button while
    // the battle is built.
    app.options.options_cheats = true;
    auto battle = arena();
    ASSERT_TRUE(battle->hud.option_quake_btn);
    battle->hud.option_quake_btn->act();
    ASSERT_EQ(battle->hud.events.size(), 2u) << "the second warning and the quake";
    ASSERT_EQ(battle->commands.applied.size(), 1u);
    EXPECT_EQ(battle->commands.applied[0].kind, "quake") << "the quake is a battle command";
    // The text is the side and the same-side flag: -1 with 0 takes every side, and 2,1 below takes
    // side 2 alone.
    EXPECT_EQ(battle->commands.applied[0].text, "-1,0");
    // Another side's quake, or a broken one, as another copy of the battle would receive them.
    ASSERT_TRUE(scheduleCommand(*battle, {battle->battleFrames + 1, 2, 0, "quake", "2,1"}));
    ASSERT_TRUE(scheduleCommand(*battle, {battle->battleFrames + 1, 2, 1, "quake", "two"}));
    // Both commands are due one frame ahead and are taken here without running that frame. The
    // good one adds just the quake itself, so the list goes from 2 events to 3; the broken one
    // adds none.
    applyDueCommands(*battle);
    EXPECT_EQ(battle->hud.events.size(), 3u) << "side 2's own squads only: no warning for side 1";
    EXPECT_TRUE(log.contains("quake \"two\" of side 2 is not <gid>,<0|1>; ignored"));
}

TEST_F(HudTest, ZoomShowsTheWholeWorldCentredOrFillsTheScreen)
{
    auto battle = arena();
    engine::Group& world = *battle->gamemc;
    ASSERT_FALSE(app.login_obj.option_zoom);
    battle->hud.option_zoom_btn->act();
    // The width decides when the whole world must show: 1280 / 2048 = 0.625, against 720 / 1024 =
    // 0.703125 for the height. At 0.625 the world is 640 high, which leaves 40 above and 40 below.
    EXPECT_DOUBLE_EQ(app.gameScale, 0.625);
    EXPECT_DOUBLE_EQ(world.xScale, 0.625);
    EXPECT_DOUBLE_EQ(world.yScale, 0.625);
    EXPECT_DOUBLE_EQ(world.x, 0);
    EXPECT_DOUBLE_EQ(world.y, (720 - 640) / 2.0);
    // Lower than the screen, the world stays centred when scrolled up or down.
    battle->keys["w"] = true;
    turnKeyboardScroll(*battle);
    EXPECT_DOUBLE_EQ(world.y, 40);
    battle->keys["w"] = false;

    battle->hud.option_zoom_btn->act();
    // Filling takes the larger of the two ratios. The world is then exactly 720 high, so y can be
    // nothing but 0, while its 1440 of width leave 160 to scroll.
    EXPECT_DOUBLE_EQ(app.gameScale, 720 / 1024.0);
    EXPECT_DOUBLE_EQ(world.y, 0);
    EXPECT_DOUBLE_EQ(world.x, 0);
    // The next battle starts at the scale the toggle left.
    auto next = arena();
    EXPECT_DOUBLE_EQ(next->gamemc->xScale, 720 / 1024.0);
}

// The saved zoom option is the first view of every battle, whatever scale was left before, and the
// button shows it: the first tap turns it over.
TEST_F(HudTest, TheSavedZoomOptionIsTheStartViewAndItsButtonShowsIt)
{
    const double fit = 0.625, fill = 720 / 1024.0;
    struct Case
    {
        bool zoom;
        double start, afterTap;
        const char* icon;
    };
    for (const Case& c :
         {Case{false, fill, fit, "image/ico/zoomout.png"}, Case{true, fit, fill, "image/ico/zoomin.png"}}) {
        SCOPED_TRACE(c.zoom ? "fit" : "fill");
        // A scale that matches neither view, so a battle that merely kept the old scale would fail
        // both cases.
        app.gameScale = 1; // as the start-up leaves it
        app.login_obj.option_zoom = c.zoom;
        auto battle = staged();
        EXPECT_DOUBLE_EQ(battle->gamemc->xScale, c.start);
        EXPECT_DOUBLE_EQ(app.gameScale, c.start);
        EXPECT_EQ(battle->hud.option_zoom_btn->iconPath(), c.icon);
        tapOn(*battle->hud.option_zoom_btn);
        EXPECT_DOUBLE_EQ(battle->gamemc->xScale, c.afterTap);
        // Clears the stage for the next case. A battle left behind would lie above the new one, as
        // staged() inserts at the bottom, and its buttons would be in the way of the tap.
        battle->removeAll();
        battle->removeSelf();
    }
}

// When the world does not fit the screen, the battle opens on the player's starting hives: their
// middle at the screen's centre, as far as the clamps allow, and none under the spell bar and the
// counters.
TEST_F(HudTest, TheStartViewShowsThePlayersStartingHives)
{
    struct Case
    {
        const char* name;
        double w, h;
        engine::Point own1, own2, enemy;
        engine::Point world; // the world layer's place
    };
    // Each place follows from the fill scale. At 1280 by 720 a hive at x 1950 lies 1371 into the
    // scaled world; centring it would need x -731, but the right edge allows no less than 1280 -
    // 1440 = -160. At 1280 by 400 the scale is 0.625, the width fits exactly and just y can move:
    // a hive at y 500 gives 200 - 312.5 = -112.5.
    const Case cases[] = {
        {"at the right edge, clamped", 1280, 720, {1950, 500}, {1950, 500}, {100, 500}, {1280 - 1440, 0}},
        {"one hive in the middle", 1280, 400, {1024, 500}, {1024, 500}, {100, 100}, {0, 200 - 500 * 0.625}},
        {"the middle of two", 1280, 400, {500, 400}, {1500, 700}, {100, 100}, {0, 200 - 550 * 0.625}},
        // The world's bottom edge rises to the top of the band of the spell bar and the counters.
        {"at the bottom, clamped",
         1280,
         400,
         {300, 1000},
         {300, 1000},
         {1700, 100},
         {0, 400 - 44 * app.scaleGraphics - 640}},
        // Centred on their middle, the lower would reach into that band: the world rises until it
        // clears it (no y given).
        {"two far apart, raised", 1280, 720, {300, 100}, {300, 1000}, {1700, 100}, {0, NAN}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rt.resize(c.w, c.h);
        app.gameScale = 1;
        // Builds one hive record with a single road. to_string writes a plain decimal number,
        // which JSON accepts as it stands.
        const auto node = [](const char* id, engine::Point p, const char* next) {
            return std::string(R"({"id": ")") + id + R"(", "x": )" + std::to_string(p.x) + R"(, "y": )" +
                   std::to_string(p.y) + R"(, "utype": "hive", "htype": "normal", "neighbors": [")" + next +
                   R"("]})";
        };
        // The map is written anew for every case under the same name. The squads of side 1 on
        // hives 1 and 2 make these the player's, which the start view relies on; where both hives
        // share a place, their middle is that place.
        shipText("map81", R"({"nodes": [)" + node("1", c.own1, "4") + ", " + node("2", c.own2, "4") + ", " +
                              node("3", c.enemy, "4") + R"(,
            {"id": "4", "x": 1000, "y": 512, "utype": "point", "neighbors": ["1", "2", "3"]}],
          "units": [{"utype": "l1", "gid": 1, "val": 20, "point_id": "1"},
                    {"utype": "l1", "gid": 1, "val": 20, "point_id": "2"},
                    {"utype": "l1", "gid": 2, "val": 20, "point_id": "3"}]})");
        auto battle = openLoaded("map81");
        const engine::Group& world = *battle->gamemc;
        EXPECT_NEAR(world.x, c.world.x, 1e-9);
        // NAN marks the case whose y is not given; it equals nothing, itself included, so isnan
        // has to pick the branch. There the middle of y 100 and y 1000 would put the lower hive at
        // about 676 of 720, and the check is that its drawn bottom edge just touches the band.
        if (std::isnan(c.world.y))
            EXPECT_NEAR(battle->node("2")->view->contentBounds().yMax, c.h - hudBottomBand(*battle), 1e-9);
        else
            EXPECT_NEAR(world.y, c.world.y, 1e-9);
        for (const char* id : {"1", "2"}) {
            ASSERT_EQ(battle->node(id)->gid, 1) << id;
            const engine::Point at = world.localToContent(battle->node(id)->x, battle->node(id)->y);
            EXPECT_TRUE(at.x > 0 && at.x < c.w && at.y > 0 && at.y < c.h)
                << "hive " << id << " on the screen";
        }
        battle->removeAll();
    }
}

TEST_F(HudTest, AnEditorViewIsKeptInTheEditorOnly)
{
    // replace(1, 0, ...) takes nothing out and inserts the editor field right after the document's
    // opening brace.
    storeText("map80",
              fixtureText("arena.json").replace(1, 0, R"("editor": {"gameScale": 0.5, "x": -40, "y": 12},)"));
    auto play = arena();
    EXPECT_DOUBLE_EQ(play->gamemc->xScale, 720 / 1024.0) << "a battle opens at the zoom option's view";
    EXPECT_DOUBLE_EQ(play->gamemc->x, (1280 - 1440) / 2.0) << "on the world's middle: the player has nothing";
    EXPECT_DOUBLE_EQ(play->gamemc->y, 0);
    editor = true;
    auto edit = arena();
    EXPECT_DOUBLE_EQ(edit->gamemc->x, -40);
    EXPECT_DOUBLE_EQ(edit->gamemc->y, 12);
}

TEST_F(HudTest, ScreenPointsConvertWithTheWorldScale)
{
    auto battle = arena();
    battle->gamemc->xScale = battle->gamemc->yScale = 0.5;
    // The world's own place is taken off before dividing by the scale: 300 / 0.5 = 600 and 100 /
    // 0.5 = 200. Adding gamemc's x and y to the input keeps the result free of where the battle
    // opened.
    const engine::Point p = worldPoint(*battle, battle->gamemc->x + 300, battle->gamemc->y + 100);
    EXPECT_DOUBLE_EQ(p.x, 600);
    EXPECT_DOUBLE_EQ(p.y, 200);
}

// A new window size scales the world by the zoom option again and keeps the world point at the
// screen's centre there, within the clamps.
TEST_F(HudTest, AResizeFitsTheWorldAgainAsTheStartDoes)
{
    app.login_obj.option_zoom = true; // the whole world on the screen
    auto battle = arena();
    holdBothSides(*battle); // an ended battle hides the bar
    engine::Group& world = *battle->gamemc;
    rt.resize(800, 600);
    // Here the width decides again: 800 / 2048 = 0.390625, so the world is 400 high in a window of
    // 600 and 100 stays free above and below.
    EXPECT_DOUBLE_EQ(world.xScale, 800 / 2048.0);
    EXPECT_DOUBLE_EQ(world.x, 0) << "the whole width shows";
    EXPECT_DOUBLE_EQ(world.y, (600 - 400) / 2.0);

    app.login_obj.option_zoom = false; // fills the screen
    rt.resize(1280, 720);
    EXPECT_DOUBLE_EQ(world.xScale, 720 / 1024.0);
    // At 0.703125 the world's middle lies 720 in, and 720 - 80 = 640 is the screen's middle. This
    // sets a known centre point, which the next resize has to keep.
    world.x = -80; // world point (1024, 512) at the centre
    rt.resize(1280, 400);
    EXPECT_DOUBLE_EQ(world.xScale, 0.625);
    const engine::Point centre = worldPoint(*battle, 640, 200);
    EXPECT_NEAR(centre.x, 1024, 1e-9);
    EXPECT_NEAR(centre.y, 512, 1e-9);
    // Both ratios are 1.171875 at this size, so the world covers the window exactly and has to end
    // up at 0, 0 wherever it was scrolled.
    rt.resize(2400, 1200);
    EXPECT_DOUBLE_EQ(world.x, 2400 - 2048 * world.xScale) << "no strip at the right";
    EXPECT_DOUBLE_EQ(world.y, 0);
    for (int i = 0; i < 24; ++i) frame();
    EXPECT_DOUBLE_EQ(battle->spells.button("freeze")->y, 1200 - 22 * app.scaleGraphics)
        << "the bar keeps to the bottom edge";
}

// Goes through the ways a radio message ends: a newer message, its own time-out and a tap. Each
// must also leave hud.radiomc right, either at the newer message or null.
TEST_F(HudTest, ASecondRadioMessageReplacesTheFirstAndOnlyItsOwnTimeOutClosesIt)
{
    auto battle = staged();
    holdBothSides(*battle); // an ended battle closes the radio
    auto first = commanderRadioIn(*battle, "first", "l1", 500);
    EXPECT_EQ(battle->hud.radiomc, first);
    EXPECT_EQ(test::allText(*first), "first|");
    // No time is given, so this message stays until something else ends it; that is why it can
    // outlive the first one's time-out below.
    auto second = commanderRadioIn(*battle, "second", std::nullopt, std::nullopt);
    EXPECT_TRUE(first->removed());
    EXPECT_EQ(battle->hud.radiomc, second);
    for (int i = 0; i < 24; ++i) frame(); // past the first message's time-out
    EXPECT_EQ(battle->hud.radiomc, second) << "the first time-out leaves the new message";

    auto timed = commanderRadioIn(*battle, "timed", "h1", 500);
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_FALSE(timed->removed());
    for (int i = 0; i < 6; ++i) frame(); // 500 ms delay + 100 ms
    EXPECT_TRUE(timed->removed());
    EXPECT_EQ(battle->hud.radiomc, nullptr);

    auto tapped = commanderRadioIn(*battle, "tap me", std::nullopt, 5000);
    const engine::Point p = tapped->localToContent(0, 0);
    rt.tap(p.x, p.y);
    EXPECT_TRUE(tapped->removed());
    EXPECT_EQ(battle->hud.radiomc, nullptr);
}

// Traces the countdown: after 60, a has 40 left and b is at -10, so b runs; after 40 more, a is at
// 0 and c, added with 10, is at -30; the last 1 brings a below zero. An event may add to the list
// while it is being worked through, and the new one starts counting in the next call.
TEST_F(HudTest, TimedEventsRunOnceTheirTimeFallsBelowZero)
{
    auto battle = arena();
    std::vector<std::string> ran;
    battle->hud.events.push_back({100, [&] { ran.push_back("a"); }});
    battle->hud.events.push_back({50, [&] {
                                      ran.push_back("b");
                                      battle->hud.events.push_back({10, [&] { ran.push_back("c"); }});
                                  }});
    turnEvents(*battle, 60);
    EXPECT_EQ(ran, std::vector<std::string>{"b"});
    turnEvents(*battle, 40);
    EXPECT_EQ(ran, (std::vector<std::string>{"b", "c"})) << "`a` at exactly 0 waits; `c` joined last frame";
    turnEvents(*battle, 1);
    EXPECT_EQ(ran, (std::vector<std::string>{"b", "c", "a"}));
    EXPECT_TRUE(battle->hud.events.empty());
}

TEST_F(HudTest, TimedEventsWaitWhileThePauseStopsTheFrameLoop)
{
    auto battle = arena();
    bool ran = false;
    battle->hud.events.push_back({100, [&] { ran = true; }});
    // The event is left at its full 100 ms: ten frames pass without taking from it, and three
    // frames after the pause are enough to run it.
    pause_set(*battle, true);
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_FALSE(ran);
    pause_set(*battle, false);
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_TRUE(ran);
}

// gid and same choose the sides: -1 takes all, a side with same false spares that side, and a side
// with same true takes it alone. The player is warned just when side 1 is among those taken.
TEST_F(HudTest, QuakeDropsWalkingAndStandingLightSquadsOfTheSidesItTakes)
{
    struct Case
    {
        const char* name;
        int gid;
        bool same;
        bool playerWarned, playerFalls, enemyFalls;
    };
    for (const Case& c : {Case{"every side", -1, false, true, true, true},
                          Case{"all but the player", 1, false, false, false, true},
                          Case{"the player only", 1, true, true, true, false}}) {
        SCOPED_TRACE(c.name);
        auto battle = arena();
        std::vector<std::string> radio;
        // Returning the key itself lets the radio text be checked without a language file.
        battle->hooks.get_txt = [](const std::string& key) { return key; };
        Squad& standing = squadAt(*battle, "3", "l1", 20, 1); // (900, 500)
        Squad& walking = squadAt(*battle, "4", "l1", 20, 2);  // the magnet (900, 300)
        walking.setAct("moving");
        Squad& heavy = squadAt(*battle, "4", "h1", 20, 2);
        Squad& flying = squadAt(*battle, "4", "l1", 20, 2);
        flying.setAct("fly");
        quakeStart(*battle, c.gid, c.same);
        EXPECT_EQ(battle->hud.radiomc != nullptr, c.playerWarned);
        // A warned player has the second warning and the quake waiting, otherwise the quake waits
        // alone. Events run below zero, so 5001 reaches what is due at 5000, and 6001 in all what
        // is due at 6000.
        EXPECT_EQ(battle->hud.events.size(), c.playerWarned ? 2u : 1u);
        turnEvents(*battle, 5001);
        if (c.playerWarned) {
            EXPECT_EQ(test::allText(*battle->hud.radiomc), "embrace_yourself|");
        }
        turnEvents(*battle, 1000);
        EXPECT_TRUE(battle->hud.events.empty());
        // The magnet's point below is hive 3, straight down; standing squads at y 500 find hive 7
        // (1500, 800) too far aside and so fall off the map.
        EXPECT_EQ(standing.act == "fly", c.playerFalls);
        EXPECT_EQ(walking.act == "fly", c.enemyFalls);
        if (c.enemyFalls) {
            EXPECT_EQ(walking.tar.get(), battle->node("3"));
            EXPECT_EQ(walking.vy, 0);
        }
        if (c.playerFalls) {
            ASSERT_TRUE(standing.tar);
            EXPECT_EQ(standing.tar->_id, "none");
            EXPECT_EQ(standing.tar->y, 1000);
        }
        // Heavy squads stay where they are even when their side is taken, and squads already in
        // the air are passed over.
        EXPECT_EQ(heavy.act, "idle");
        EXPECT_EQ(flying.path.size(), 0u) << "a flying squad is not thrown";
    }
}

TEST_F(HudTest, ASquadWithNoRoadPointBelowFallsToTheBottomAndDies)
{
    auto battle = arena();
    Squad& s = squadAt(*battle, "3", "l1", 20, 2);
    EXPECT_EQ(getPointUnderMe(*battle, s), nullptr);
    quakeDo(*battle, -1, false);
    // The loop is bounded so that a squad that does not land fails the test instead of hanging it.
    for (int i = 0; i < 24 * 30 && !s.dead; ++i) tick(*battle);
    EXPECT_TRUE(s.dead);
    EXPECT_EQ(s.act, "flydie");
    EXPECT_DOUBLE_EQ(s.y, 1000);
}

// A node counts when it is further below the squad than to the side. From (880, 200) node 4 is 20
// aside and 100 below, so it is taken; from (700, 400) node 3 is 200 aside and 100 below, so it is
// not.
TEST_F(HudTest, PointUnderASquadIsTheNearestLinkedNodeMoreBelowThanAside)
{
    auto battle = arena();
    Squad& s = squadAt(*battle, "2", "l1", 20, 1); // (600, 500)
    struct Case
    {
        double x, y;
        const char* under;
    };
    // Nodes: 1 (300, 500), 3 (900, 500), 4 (900, 300), 6 (1200, 500); 7 and 8 have no roads.
    for (const Case& c : {Case{900, 250, "4"}, Case{880, 200, "4"}, Case{900, 400, "3"},
                          Case{700, 400, nullptr}, Case{1200, 300, "6"}}) {
        // The squad is moved by hand with no tick between, so just its coordinates change from
        // case to case.
        s.x = c.x;
        s.y = c.y;
        const BattleNode* under = getPointUnderMe(*battle, s);
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        if (!c.under)
            EXPECT_EQ(under, nullptr);
        else
            EXPECT_EQ(under, battle->node(c.under));
    }
}

// With 12 energy the restart leaves 7; with 3 it takes nothing and still opens the battle. The new
// battle keeps the map name but neither the side nor the multiplayer flag of the old one.
TEST_F(HudTest, RestartTakesFiveEnergyAndOpensASinglePlayerBattleOnTheSameMap)
{
    std::vector<ScreenParams> opened;
    // Puts a recording screen in the place of the real battle screen, so the parameters of the
    // restart can be read without loading a map.
    app.screens.add("src.screenGame", [&](App&, const ScreenParams* params) {
        opened.push_back(params ? *params : ScreenParams{});
        auto screen = std::make_shared<ScreenObj>();
        screen->name = "game";
        return screen;
    });
    app.mainGroup = rt.stage().add<engine::Group>();
    for (double energy : {12.0, 3.0}) {
        SCOPED_TRACE(energy);
        opened.clear();
        app.login_obj.energy = energy;
        GameParams online;
        online.map_name = "map80";
        online.player_gid = 2;
        online.multiplayer = true;
        auto battle = screenGame::create(app, rt, &online);
        load(*battle);
        battle->hud.option_restart_btn->act();
        EXPECT_EQ(app.login_obj.energy, energy >= 5 ? energy - 5 : energy);
        for (int i = 0; i < 60 && opened.empty(); ++i) frame();
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].map_name, "map80");
        EXPECT_EQ(opened[0].player_gid, std::nullopt);
        EXPECT_EQ(opened[0].multiplayer, std::nullopt);
        // The change of screens has to be over before the battle is torn down and the next pass
        // starts, or the second restart would meet a change still under way.
        for (int i = 0; i < 60 && app.changingscene; ++i) frame();
        battle->removeAll();
    }
}

} // namespace
} // namespace game
