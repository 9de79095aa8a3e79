// The end of a battle on real battle screens: what it pays, what it stores, the experience counts
// and the tap rule.

#include "EndFixture.h"
#include "engine/display/Image.h"
#include "engine/display/Rect.h"
#include "game/battle/end/EndRewards.h"
#include "game/battle/hives/Hive.h"
#include "game/battle/hud/BattleHud.h"
#include "game/battle/hud/OptionButton.h"
#include "game/battle/spells/SpellButton.h"
#include "game/battle/squads/Squad.h"
#include "game/lib/MessageStack.h"
#include "game/shell/profile/ProfileJson.h"
#include "game/shell/profile/Saves.h"
#include "game/shell/rules/Progression.h"
#include "game/shell/startup/Startup.h"

#include <algorithm>
#include <cmath>
#include <gmock/gmock.h>
#include <set>

namespace game {
namespace {

using testing::ElementsAre;

// Plays small two-side battles, ends them by calling endGame() and checks what follows. endGame()
// books stars, resources and experience in app.login_obj at once and puts up the overlay; the
// frames after it merely show the counts, and taps move page_id from the counts (0) over loot (1)
// and chart (2) to the way out (3). Tests that tap therefore wait for the fade, and mostly for the
// counts, first. The profile outlives a battle, so tests with several rounds take the old battle
// down before play() replaces it and compare with a copy of the profile made just before the end.
const std::vector<std::string> kSpells = {"strike", "plate", "superarmor", "descent", "freeze"};

// Collects the charges of every spell in kSpells into one map, so that a single comparison shows
// whether a draw changed any of them.
std::map<std::string, long long> chargeCounters(const LoginObj& p)
{
    std::map<std::string, long long> out;
    for (const std::string& id : kSpells) out[id] = login_obj_get_item_lvl(p, id + "_charges");
    return out;
}

using EndOfBattleTest = EndFixture;

// Boxes that just touch along an edge do not overlap, and an empty box overlaps nothing.
bool overlap(const engine::Bounds& a, const engine::Bounds& b)
{
    return !a.isEmpty() && !b.isEmpty() && a.xMin < b.xMax && b.xMin < a.xMax && a.yMin < b.yMax &&
           b.yMin < a.yMax;
}

TEST_F(EndOfBattleTest, ALossPaysOnlyEnergyAndOneExperience)
{
    // Collects the gains of all rounds. If the three values are equally likely, 30 rounds miss one
    // of them with a chance of about 3 x (2/3)^30, some 16 in a million.
    std::set<double> energyGains;
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // play() overwrites the battle pointer, so the last round's battle has to be cleared and
        // taken off the stage before that.
        if (battle) battle->removeAll(), battle->removeSelf();
        play("map5", "toxic");
        // A copy by value, because endGame() changes the profile in place.
        const LoginObj before = app.login_obj;
        ASSERT_TRUE(endGame(*battle, false));
        // The checks below come after both calls: a second call that paid again would show as two
        // points of experience instead of one.
        EXPECT_FALSE(endGame(*battle, false)) << "a second call changes nothing";

        const LoginObj& now = app.login_obj;
        const double gain = now.energy - before.energy;
        EXPECT_TRUE(gain == 0 || gain == 1 || gain == 2) << gain;
        energyGains.insert(gain);
        EXPECT_EQ(now.gold, before.gold);
        EXPECT_EQ(now.diamonds, before.diamonds);
        EXPECT_EQ(chargeCounters(now), chargeCounters(before)) << "no spell is drawn on a loss";
        EXPECT_EQ(login_obj_get_item_lvl(now, "commander_xp_l2"),
                  login_obj_get_item_lvl(before, "commander_xp_l2") + 1);
        EXPECT_EQ(battle->stats.stars, 0);
        EXPECT_EQ(battle->stats.win, false);
        EXPECT_TRUE(now.maps_stats.empty()) << "a loss stores no record";
        EXPECT_TRUE(overlay().rewards.spellDraws.empty());
        EXPECT_TRUE(overlay().rewards.looks.empty());
        EXPECT_EQ(overlay().title->text(), "defeat");
    }
    EXPECT_EQ(energyGains, (std::set<double>{0, 1, 2})) << "energy is drawn from 0..2";
}

TEST_F(EndOfBattleTest, TheHudStepsAsideAndTheWorldTakesNoMoreTouches)
{
    play("map5", "toxic");
    // (300, 500) is hive 1 of the fixture's map in world units; touches are given in screen units.
    const engine::Point own = battle->gamemc->localToContent(300, 500);
    rt.touch(engine::TouchPhase::began, own.x, own.y);
    ASSERT_EQ(battle->input.mode, BattleInput::Mode::select)
        << "the player's hive is selectable before the end";
    // The touch is let go before the end, so no selection is still open when the overlay comes.
    rt.touch(engine::TouchPhase::ended, own.x, own.y);
    // Puts a radio message up, so that the null check on radiomc after the end has something to
    // notice.
    commanderRadioIn(*battle, "hold on", std::nullopt, std::nullopt);
    BattleHud& hud = battle->hud;
    const std::vector<std::shared_ptr<OptionButton>> leaving = {hud.option_menu_btn, hud.option_zoom_btn,
                                                                hud.option_help_btn, hud.option_lock_btn,
                                                                hud.option_sent_btn};
    std::vector<double> startY;
    for (const auto& button : leaving) startY.push_back(button->y);
    const double restartY = hud.option_restart_btn->y;

    endGame(*battle, false);
    EXPECT_FALSE(battle->spells.shown);
    EXPECT_EQ(hud.radiomc, nullptr);

    // Each leaves after as many milliseconds as its x: the leftmost is ahead.
    ASSERT_TRUE(framesUntil(24, [&] { return leaving[0]->y < startY[0] - 50; }));
    // Checked at the very frame in which the leftmost button has risen by more than 50: the
    // rightmost must still be short of that, which shows the staggered start.
    EXPECT_GT(leaving[4]->y, startY[4] - 50);
    for (int i = 0; i < 24; ++i) frame(); // the last one starts 324 ms late, then takes 500 ms
    // The row stands below the screen caption and leaves by as much more than 100.
    const double below = optionRowTop(app) - 26 * app.scaleGraphics;
    for (std::size_t i = 0; i < leaving.size(); ++i)
        EXPECT_DOUBLE_EQ(leaving[i]->y, startY[i] - 100 - below) << i;
    EXPECT_EQ(hud.option_restart_btn->y, restartY) << "restart stays";
}

// A second apart (no double touch): a drag from the player's hive to the enemy's, and a drag over
// the empty world, change nothing behind the overlay.
TEST_F(EndOfBattleTest, AnEndedBattleTakesNoDragOnTheWorld)
{
    play("map5", "toxic");
    // Converts with the view as it is at the call, so a drag computed after a scroll would still
    // start at the right place in the world.
    const auto screenOf = [&](double wx, double wy) { return battle->gamemc->localToContent(wx, wy); };
    const auto drag = [&](engine::Point from, engine::Point to) {
        for (int i = 0; i < 24; ++i) frame();
        rt.touch(engine::TouchPhase::began, from.x, from.y);
        rt.touch(engine::TouchPhase::moved, (from.x + to.x) / 2, (from.y + to.y) / 2);
        rt.touch(engine::TouchPhase::moved, to.x, to.y);
        rt.touch(engine::TouchPhase::ended, to.x, to.y);
    };
    // A squad counts as sent when it has a target in tar; the squads standing on their hives have
    // none.
    const auto movingSquadsOfSide1 = [&] {
        return std::count_if(battle->units.begin(), battle->units.end(),
                             [](const auto& s) { return s->gid == 1 && !s->dead && s->tar; });
    };

    endGame(*battle, false);
    drag(screenOf(300, 500), screenOf(1700, 500));
    EXPECT_EQ(movingSquadsOfSide1(), 0) << "no squad is sent";
    for (const auto& n : battle->nodes) {
        // Point 2 is no hive, so the pointer can be null here and is tested before use.
        const Hive* hive = screenGame::asHive(n.get());
        EXPECT_FALSE(hive && hive->selected) << n->_id;
    }

    // This drag begins on empty ground, 300 units above point 2, where a running battle would
    // scroll the view rather than select a hive.
    const double x = battle->gamemc->x, y = battle->gamemc->y;
    drag(screenOf(1000, 200), screenOf(1000 - 400, 300));
    EXPECT_EQ(battle->gamemc->x, x) << "the world does not scroll";
    EXPECT_EQ(battle->gamemc->y, y);

    // The same drag before the end sends: the check above can fail.
    if (battle) battle->removeAll(), battle->removeSelf();
    play("map5", "toxic");
    drag(screenOf(300, 500), screenOf(1700, 500));
    EXPECT_EQ(movingSquadsOfSide1(), 1);
}

// At GUI size 3 the option buttons that left upwards still reach into the screen: behind the
// overlay a tap there pauses nothing, and neither it nor the spell bar brings a cast.
TEST_F(EndOfBattleTest, AfterTheEndTheOptionButtonsAndTheSpellBarTakeNothing)
{
    // Set before play(), so the battle and its buttons are built at this size.
    app.scaleGraphics = 3;
    // Charges and energy are in stock, so that a cast that got through would show as a drop in
    // both.
    login_obj_set_item_lvl(app.login_obj, "strike_charges", 3);
    app.login_obj.energy = 50;
    play("map5", "toxic");
    for (int i = 0; i < 24; ++i) frame(); // the bar slides in
    endGame(*battle, true);
    for (int i = 0; i < 48; ++i) frame(); // the buttons have left
    // Read after the end, so that energy paid by the end of the battle itself is not mistaken for
    // a change made by the touches.
    const double energy = app.login_obj.energy;
    const auto tapAt = [&](double x, double y) {
        rt.touch(engine::TouchPhase::began, x, y);
        rt.touch(engine::TouchPhase::ended, x, y);
        for (int i = 0; i < 24; ++i) frame();
    };
    const engine::Point menu = battle->hud.option_menu_btn->localToContent(0, 0);
    // The middle of the button is above the screen, but at this size its lower part still covers y
    // = 10, where the taps go.
    ASSERT_LT(menu.y, 0) << "the menu button has left the screen";
    // Checked after each of the two taps: a button that toggles would be back in its old state
    // after the second.
    for (int round = 0; round < 2; ++round) {
        tapAt(menu.x, 10);
        EXPECT_FALSE(battle->pause) << round;
        EXPECT_FALSE(battle->hud.option_restart_btn->isVisible) << round;
        EXPECT_FALSE(battle->spells.shown) << round;
    }
    tapAt(battle->hud.option_zoom_btn->localToContent(0, 0).x, 10);
    EXPECT_FALSE(app.login_obj.option_zoom) << "the zoom does not toggle";

    const engine::Point strike = battle->spells.button("strike")->localToContent(0, 0);
    // 30 units above the centre of hive 3, which belongs to side 2: a drop that would aim the
    // spell at the enemy.
    const engine::Point enemy = battle->gamemc->localToContent(1700, 470);
    rt.touch(engine::TouchPhase::began, strike.x, strike.y);
    rt.touch(engine::TouchPhase::moved, enemy.x, enemy.y);
    rt.touch(engine::TouchPhase::ended, enemy.x, enemy.y);
    // The win draws spells too, but with no larger maximum bought the cap is one charge. Three
    // charges are above it, so the draw adds nothing and the number stays comparable.
    EXPECT_EQ(login_obj_get_item_lvl(app.login_obj, "strike_charges"), 3) << "no charge is used";
    EXPECT_EQ(app.login_obj.energy, energy) << "no cast is paid";
}

// The toasts of the opened loot boxes stand clear of the title, at every GUI size.
TEST_F(EndOfBattleTest, TheLootToastsStandClearOfTheTitle)
{
    app.messages = std::make_unique<MessageStack>(
        rt, OverlaySettings{
                app.scaleGraphics, app.options_txt_offset, app.fontMain, app.options.options_console, {}});
    for (double sg : {1.0, 2.0, 3.0}) {
        SCOPED_TRACE("GUI size " + std::to_string(sg));
        app.scaleGraphics = sg;
        for (int i = 0; i < 24 * 12; ++i) frame(); // the last size's toasts have gone
        if (battle) battle->removeAll(), battle->removeSelf();
        play("map5", "toxic");
        endGame(*battle, true);
        fadeIn();
        finishCounts();
        tap(); // the loot page
        tap(); // the gold box
        tap(); // the diamond box
        // The first tap turns the page and the next two open one box each, so two toasts stand on
        // the screen when the title is compared with them.
        ASSERT_EQ(app.messages->toasts().size(), 2u);
        const engine::Bounds title = overlay().title->contentBounds();
        for (const auto& toast : app.messages->toasts())
            EXPECT_FALSE(overlap(toast.group->contentBounds(), title)) << toast.txt;
    }
    app.messages.reset(); // before the runtime it steps on goes
}

TEST_F(EndOfBattleTest, AWinsStarsCountLossesAndAReplayKeepsTheHigherStars)
{
    struct Case
    {
        double squads_lost, hives_lost;
        int stars;
    };
    // A win starts from three stars and loses one if any squad was lost and one if any hive was
    // lost, however many: two hives still cost a single star, one of each costs two. The case with
    // three stars has to come first, since the later rounds check that its record survives.
    const Case cases[] = {{0, 0, 3}, {0, 2, 2}, {4, 0, 2}, {1, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("squads lost " + std::to_string(c.squads_lost) + ", hives lost " +
                     std::to_string(c.hives_lost));
        if (battle) battle->removeAll(), battle->removeSelf();
        play("map5", "toxic");
        const LoginObj before = app.login_obj;
        // The losses are written between play() and endGame(), because the stars are worked out
        // from them when the battle ends.
        battle->stats.squads_lost = c.squads_lost;
        battle->stats.hives_lost = c.hives_lost;
        ASSERT_TRUE(endGame(*battle, true));

        EXPECT_EQ(battle->stats.stars, c.stars);
        EXPECT_EQ(overlay().title->text(), "congratulation");
        const nlohmann::json* stored = login_obj_get_map(app.login_obj, "map5");
        ASSERT_TRUE(stored);
        // In the last round the battle itself earns 1 star while the record still says 3, yet
        // squads_lost in the same record has become 1.
        EXPECT_EQ(storedStars(*stored), 3) << "the first win's three stars stay";
        EXPECT_EQ((*stored)["squads_lost"], c.squads_lost) << "the other figures are the latest win's";
        // The copy is made anew each round, so this also shows that a replayed map pays the full
        // gold and the diamond again.
        EXPECT_EQ(app.login_obj.gold, before.gold + get_mish_loot(app, "toxic"));
        EXPECT_EQ(app.login_obj.diamonds, before.diamonds + 1);
        const auto draws = overlay().rewards.spellDraws.size();
        EXPECT_TRUE(draws == 1 || draws == 2) << draws;
        ASSERT_EQ(overlay().rewards.looks.size(), 1u);
        EXPECT_EQ(overlay().rewards.looks[0].id, "l2") << "the only commander owned";
    }
}

TEST_F(EndOfBattleTest, ASpellAtItsCapIsStillShownAndKeepsItsCharges)
{
    // With no larger maximum bought, one charge is the cap, so every spell is full and it does not
    // matter which one the draw picks.
    for (const std::string& id : kSpells) login_obj_set_item_lvl(app.login_obj, id + "_charges", 1);
    play("map5", "toxic");
    endGame(*battle, true);
    ASSERT_FALSE(overlay().rewards.spellDraws.empty());
    for (const std::string& name : overlay().rewards.spellDraws)
        EXPECT_THAT(kSpells, testing::Contains(name)) << "the draw shows the spell's name";
    for (const auto& [id, charges] : chargeCounters(app.login_obj)) EXPECT_EQ(charges, 1) << id;
}

// Tries seeds until two draws give the same spell, so the test does not depend on which number the
// generator yields for a given seed.
TEST_F(EndOfBattleTest, TwoDrawsOfOneSpellOneBelowABoughtCapAddOneCharge)
{
    // A bought maximum of 3 (1 + 2), every spell at 2.
    const auto reset = [&] {
        for (const std::string& id : kSpells) {
            login_obj_set_item_lvl(app.login_obj, id + "_chargesmax", 2);
            login_obj_set_item_lvl(app.login_obj, id + "_charges", 2);
        }
    };
    for (std::uint64_t seed = 1; seed < 500; ++seed) {
        // Needed for each seed, as drawSpells() has already added charges for the seeds that were
        // passed over.
        reset();
        app.random.reseed(seed);
        EndRewards drawn;
        drawSpells(app, 2, drawn);
        if (drawn.spellDraws.size() < 2 || drawn.spellDraws[0] != drawn.spellDraws[1]) continue;
        // The names shown by the draw are equal to the spell ids in these tests, so the name can
        // serve to build the counter's key.
        const std::string id = drawn.spellDraws[0];
        // From 2 the first draw leads to 3, which is the cap of 1 + 2; without the cap the second
        // would make it 4.
        EXPECT_EQ(login_obj_get_item_lvl(app.login_obj, id + "_charges"), 3)
            << "the first draw fills the cap, the second adds nothing";
        return;
    }
    FAIL() << "no seed below 500 drew the same spell twice";
}

TEST_F(EndOfBattleTest, TheCommanderLookIsAnOwnedCommanderInARandomColour)
{
    // A level above 0 is what makes a commander owned. l2 is owned from the start, so there are
    // now two to draw from.
    login_obj_set_item_lvl(app.login_obj, "commander_h3", 1);
    std::set<std::string> seen;
    // With two equally likely commanders, 40 draws leave one out about twice in 2^40 runs, so both
    // can be expected in the set.
    for (int i = 0; i < 40; ++i) {
        const std::optional<CommanderLook> look = drawCommanderLook(app);
        ASSERT_TRUE(look);
        seen.insert(look->id);
        EXPECT_EQ(std::fmod(look->hue, 15), 0);
        // The hue comes in steps of 15 from 15 to 360, which makes 24 values; 0 is not among them,
        // 360 is.
        EXPECT_TRUE(look->hue >= 15 && look->hue <= 360) << look->hue;
        EXPECT_TRUE(look->saturation >= 0 && look->saturation <= 20) << look->saturation;
    }
    EXPECT_EQ(seen, (std::set<std::string>{"h3", "l2"}));

    login_obj_set_item_lvl(app.login_obj, "commander_h3", 0);
    login_obj_set_item_lvl(app.login_obj, "commander_l2", 0);
    EXPECT_FALSE(drawCommanderLook(app)) << "owning none gives no look";
}

TEST_F(EndOfBattleTest, OneCentredCountWithoutAHeavyCommanderAndTwoBesideEachOtherWithOne)
{
    const double sg = app.scaleGraphics, W = rt.width(), H = rt.height();
    const double amount = get_mish_exp(app, "toxic");
    const auto countTexts = [&] {
        std::vector<std::pair<double, double>> at;
        for (const auto& t : textsIn(*overlay().pageGroup)) at.emplace_back(t->x, t->y);
        return at;
    };
    play("map5", "toxic");
    endGame(*battle, true);
    EXPECT_THAT(countTexts(),
                ElementsAre(std::pair{W / 2, H / 2 + 110 * sg}, std::pair{W / 2, H / 2 + 130 * sg}));
    EXPECT_EQ(login_obj_get_item_lvl(app.login_obj, "commander_xp_l2"), amount);

    battle->removeAll(), battle->removeSelf();
    // The heavy commander has to be owned as well as chosen, so both the level and the profile's
    // heavy field are set.
    login_obj_set_item_lvl(app.login_obj, "commander_h1", 1);
    app.login_obj.heavy = "h1";
    play("map5", "toxic");
    endGame(*battle, true);
    const double left = W / 2 - 100 * sg, right = W / 2 + 100 * sg;
    EXPECT_THAT(countTexts(),
                ElementsAre(std::pair{left, H / 2 + 110 * sg}, std::pair{left, H / 2 + 130 * sg},
                            std::pair{right, H / 2 + 110 * sg}, std::pair{right, H / 2 + 130 * sg}));
    // l2 has now been paid by both battles and h1 by the second alone. Each gets the full amount;
    // a second commander does not halve it.
    EXPECT_EQ(login_obj_get_item_lvl(app.login_obj, "commander_xp_l2"), 2 * amount);
    EXPECT_EQ(login_obj_get_item_lvl(app.login_obj, "commander_xp_h1"), amount);
}

TEST_F(EndOfBattleTest, ACountStopsOneBelowTheThresholdThenMarksTheLevelUp)
{
    // The two portraits differ in colour, red for the plain one and blue for the shy one, so a
    // single pixel later tells which is shown.
    shipPicture("image/leaders/l2.png", 200, 0, 0);
    shipPicture("image/leaders/l2_shy.png", 0, 0, 200);
    login_obj_set_item_lvl(app.login_obj, "commander_xp_l2", 15); // level 1: 20 to level up
    play("map5", "toxic");
    endGame(*battle, true);
    const double gain = get_mish_exp(app, "toxic");
    // Storing does not wait for the animation: the profile has the sum before a single frame has
    // run, so leaving early loses nothing.
    EXPECT_EQ(login_obj_get_item_lvl(app.login_obj, "commander_xp_l2"), 15 + gain) << "the full sum, at once";

    const auto texts = textsIn(*overlay().pageGroup);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]->text(), "+" + std::to_string(static_cast<int>(gain)) + " xp");
    // Starts with the text as first shown and then adds each change, along with the frame it
    // happened in.
    std::vector<std::string> shown{texts[1]->text()};
    std::vector<long long> changedAt;
    for (int i = 0; i < 24 * 5 && overlay().event_counter > 0; ++i) {
        frame();
        if (texts[1]->text() != shown.back()) {
            shown.push_back(texts[1]->text());
            changedAt.push_back(rt.frameCount());
        }
    }
    // Six texts mean five changes. 20/20 is not shown: the text stays at 19/20 until the mark
    // replaces it.
    EXPECT_THAT(shown, ElementsAre("15/20", "16/20", "17/20", "18/20", "19/20", "level_up"));
    ASSERT_EQ(changedAt.size(), 5u);
    // Covers the gaps between the four number changes. The fifth change is the level-up mark,
    // which has a wait of its own and is checked below.
    for (std::size_t i = 1; i + 1 < changedAt.size(); ++i)
        EXPECT_EQ(changedAt[i] - changedAt[i - 1], 3) << "one point every third frame";
    // The 20th point is counted three frames after the 19th; the mark then waits 500 ms and
    // brightens for 200 ms.
    EXPECT_GE((changedAt[4] - changedAt[3] - 3) * engine::kFrameMs, 700);

    // The portrait's masked group holds the picture's holder.
    const auto portrait = std::dynamic_pointer_cast<engine::Group>(overlay().pageGroup->child(0));
    ASSERT_TRUE(portrait && portrait->numChildren());
    const auto holder = std::dynamic_pointer_cast<engine::Group>(portrait->child(0));
    ASSERT_TRUE(holder && holder->numChildren());
    const auto image = std::dynamic_pointer_cast<engine::Image>(holder->child(0));
    ASSERT_TRUE(image);
    // Index 2 is the blue channel: 200 in the shy picture, 0 in the plain one.
    EXPECT_EQ(image->pixels()->pixel(0, 0)[2], 200) << "the shy portrait replaced the plain one";
    EXPECT_EQ(overlay().page_id, 0) << "no tap yet";
    tap();
    EXPECT_EQ(overlay().page_id, 1);
}

TEST_F(EndOfBattleTest, AMissingPortraitShowsNoMarkAndThePagesGoOn)
{
    // The experience again crosses the threshold of 20, but no portrait files are written here, so
    // the level-up has no picture to show.
    login_obj_set_item_lvl(app.login_obj, "commander_xp_l2", 15);
    play("map5", "toxic");
    endGame(*battle, true);
    fadeIn();
    // This tap falls into the running count. It is remembered, and the page turns once the count
    // has ended.
    tap();
    // event_counter has to come down to 0 even when the mark has no picture; otherwise the overlay
    // would wait here for good.
    finishCounts();
    EXPECT_EQ(overlay().page_id, 1) << "the remembered tap led on";
    EXPECT_EQ(login_obj_get_item_lvl(app.login_obj, "commander_xp_l2"), 15 + get_mish_exp(app, "toxic"));
}

TEST_F(EndOfBattleTest, TapsDuringTheCountDoNotSkipItAndTheLootPageFollowsByItself)
{
    play("map5", "toxic");
    endGame(*battle, true);
    fadeIn();
    // The shared pointer keeps the text readable whatever happens to the page that holds it.
    const auto progress = textsIn(*overlay().pageGroup)[1];
    for (int i = 0; i < 3; ++i) {
        tap();
        frame();
    }
    EXPECT_EQ(overlay().page_id, 0);
    EXPECT_EQ(overlay().proceed, true);
    const std::string during = progress->text();
    // A point is counted every third frame, so three frames are enough for the text to change if
    // the count is still running.
    frame(), frame(), frame();
    EXPECT_NE(progress->text(), during) << "still counting after the taps";
    finishCounts();
    EXPECT_EQ(overlay().page_id, 1) << "the loot page came without another tap";
    const auto texts = textsIn(*overlay().pageGroup);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0]->text(), "loot") << "the counts made way for the loot page";
}

TEST_F(EndOfBattleTest, TheOverlayComparesSidesOneAndTwoAlsoWhenThePlayerIsAnother)
{
    shipPicture("image/gui/bar.png", 40, 200, 40);
    // The player is side 3 here, so panels that compared the player with an opponent would show
    // different figures.
    play("map5", "toxic", 3, true);
    // The lists begin with side 1, so the third entries (5, 0, 99) belong to the player's side and
    // must not appear in either panel. The fractions check the rounding down: 61.5 is shown as 61.
    battle->stats.killed = {12.7, 30.2, 5, 0};
    battle->stats.lost = {1.9, 0, 0, 0};
    battle->stats.population = {40, 61.5, 99, 0};
    // Changes side 1's hue after loading, so its bar has to take the colour from the player record
    // at the end of the battle.
    battle->game_players[1].hue = 100;
    endGame(*battle, false);

    const double W = rt.width();
    const EndSidePanel& one = *overlay().panels[0];
    const EndSidePanel& two = *overlay().panels[1];
    EXPECT_EQ(one.side, 1);
    EXPECT_EQ(two.side, 2);
    EXPECT_DOUBLE_EQ(one.x, W / 4);
    EXPECT_DOUBLE_EQ(two.x, 3 * W / 4);
    EXPECT_EQ(one.killedText->text(), "12");
    EXPECT_EQ(two.killedText->text(), "30");
    EXPECT_EQ(one.lostText->text(), "1");
    EXPECT_EQ(two.populationText->text(), "61");
    for (const EndSidePanel* panel : {&one, &two}) {
        ASSERT_TRUE(panel->bar && panel->bar->fillEffect);
        // Player records are indexed by the side number itself, unlike the statistics above, where
        // side 1 is the first entry.
        const GamePlayer& record = battle->game_players[static_cast<std::size_t>(panel->side)];
        EXPECT_EQ(panel->bar->fillEffect->params.at("hue.angle"), record.hue);
        EXPECT_EQ(panel->bar->fillEffect->params.at("saturate.intensity"), record.saturation);
    }
    EXPECT_LT(two.bar->xScale, 0) << "side 2's panel is the mirror image";
}

// Each banner shows its side's own flag, never the "?" of a side without one: in a campaign
// battle the player's chosen flag and the domain leader's; online each seat's flag, the same on
// every player's game.
TEST_F(EndOfBattleTest, TheBannersShowEachSidesFlagAlsoOnline)
{
    const struct
    {
        const char* name;
        int side;
        bool online;
        const char *flag1, *flag2;
    } cases[] = {{"campaign", 1, false, "h3", "l3"},
                 {"online", 1, true, "l1", "l2"},
                 {"onlineSide3", 3, true, "l1", "l2"}};
    // Each flag gets its own shade of red, so the first pixel identifies it and a wrong flag can
    // be read off the failing value.
    const std::map<std::string, std::uint8_t> shades = {
        {"h3", 40}, {"l3", 80}, {"l1", 120}, {"l2", 160}, {"rnd", 200}};
    for (const auto& [flag, shade] : shades) shipPicture("image/flags/" + flag + ".png", shade, 0, 0);
    // The chosen flag stays h3 in all three cases, but side 1 is expected to show it in the
    // campaign and l1 online.
    app.login_obj.flag = "h3";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (battle) battle->removeAll(), battle->removeSelf();
        play("map5", "toxic", c.side, c.online);
        endGame(*battle, false);
        const char* expected[] = {c.flag1, c.flag2};
        for (int i = 0; i < 2; ++i) {
            const EndSidePanel& panel = *overlay().panels[i];
            ASSERT_TRUE(panel.flag) << "side " << panel.side << " shows no flag";
            EXPECT_EQ(int{panel.flag->pixels()->pixel(0, 0)[0]}, int{shades.at(expected[i])})
                << "side " << panel.side << " does not show the flag " << expected[i];
        }
    }
}

// Walks the whole tree below an object, since the chart's boxes lie in column groups inside the
// page. The pointers do not own anything and hold just as long as the page keeps its children.
void collectRects(const engine::DisplayObject& object, std::vector<const engine::Rect*>& out)
{
    if (const auto* rect = dynamic_cast<const engine::Rect*>(&object)) out.push_back(rect);
    if (const auto* group = dynamic_cast<const engine::Group*>(&object))
        for (const auto& child : group->children()) collectRects(*child, out);
}

TEST_F(EndOfBattleTest, TheChartShowsEachSideInTheColourOfItsHivesAndSquads)
{
    play("map5", "toxic");
    BattleSnapshot snap;
    snap.hives = {{1, 2}, {2, 1}};
    snap.nanos = {{1, 40}, {2, 20}};
    // Replaces whatever the battle has recorded so far, so the chart's content is known.
    battle->stats.snapshots = {snap, snap};
    endGame(*battle, true);
    // Turns the pages directly instead of by taps, which spares waiting for the fade and the
    // counts.
    for (int i = 0; i < 20 && overlay().page_id < 2; ++i) overlay().pageStep();
    ASSERT_EQ(overlay().page_id, 2) << "the chart page";

    std::vector<const engine::Rect*> rects;
    collectRects(*overlay().pageGroup, rects);
    for (int side : {1, 2}) {
        SCOPED_TRACE(side);
        const engine::Color art = battle->sideColourOf(side);
        const Colour row = app.rules.gid_stats[static_cast<std::size_t>(side)].colour;
        // If the two colours were nearly equal, finding one and not the other would prove nothing,
        // so the test insists on a difference first.
        ASSERT_GT(std::abs(art.r - row.c1) + std::abs(art.g - row.c2) + std::abs(art.b - row.c3), 0.1)
            << "the side's art and its colour row should differ for this test";
        const auto in = [&](engine::Color c) {
            return std::count_if(rects.begin(), rects.end(),
                                 [&](const engine::Rect* r) { return r->fillColor == c; });
        };
        // One column holds two hive squares and a bar for side 1, and one square and a bar for
        // side 2, so two boxes are the least either side can have.
        EXPECT_GE(in(art), 2) << "its hive squares and bars in the colour of its hives";
        EXPECT_EQ(in({static_cast<float>(row.c1), static_cast<float>(row.c2), static_cast<float>(row.c3), 1}),
                  0);
    }
}

TEST_F(EndOfBattleTest, TheProfileOnDiskHoldsTheStarsAndTheRewards)
{
    play("map5", "toxic");
    // The battle has to run until a second snapshot is taken, because the stored record is
    // searched for the entry "2" below.
    ASSERT_TRUE(framesUntil(48, [&] { return battle->stats.snapshots.size() >= 2; }));
    endGame(*battle, true);

    // A second app reads the same folder, so the checks see what was written to disk and not the
    // profile in memory.
    App stored;
    stored.documentsDir = app.documentsDir;
    loadData(stored);
    const LoginObj& p = stored.login_obj;
    const nlohmann::json* record = login_obj_get_map(p, "map5");
    ASSERT_TRUE(record);
    EXPECT_EQ(storedStars(*record), 3);
    EXPECT_TRUE(record->contains("2") && (*record)["2"].contains("nanos")) << "the snapshots are kept";
    // The fixed numbers rest on the profile the test starts from: 5000 gold and no diamonds.
    EXPECT_EQ(p.gold, 5000 + get_mish_loot(app, "toxic"));
    EXPECT_EQ(p.diamonds, 1);
    EXPECT_EQ(p.energy, app.login_obj.energy);
    EXPECT_EQ(p.energymax, 200);
    EXPECT_EQ(chargeCounters(p), chargeCounters(app.login_obj));
    long long charges = 0;
    for (const auto& [id, n] : chargeCounters(p)) charges += n;
    // The starting profile has no charges, so the first draw cannot meet a full spell and must add
    // one.
    EXPECT_GE(charges, 1) << "a win draws at least one charge";
    EXPECT_EQ(login_obj_get_item_lvl(p, "commander_xp_l2"), get_mish_exp(app, "toxic"));
}

} // namespace
} // namespace game

namespace game {
namespace {

// An online battle is no mission of the campaign: a win or a loss of side 2 on a domain map pays
// and stores nothing, shows who won and the chart, and leads back to the lobby.
TEST_F(EndOfBattleTest, AnOnlineBattleEndsWithoutTheCampaignAndLeadsToTheLobby)
{
    for (const bool win : {true, false}) {
        SCOPED_TRACE(win ? "win" : "loss");
        if (battle) battle->removeAll(), battle->removeSelf();
        // Cleared for each round, so that the single switch expected at the end belongs to this
        // battle.
        switches.clear();
        play("map5", "toxic", 2, true);
        ASSERT_TRUE(framesUntil(48, [&] { return battle->stats.snapshots.size() >= 2; }));
        // The whole profile as JSON, so that one comparison covers every stored field, including
        // ones the end of a campaign battle would change.
        const nlohmann::json before = profileFieldsToJson(app.login_obj);
        ASSERT_TRUE(endGame(*battle, win));
        // Waits until pending saves are through, so a save started by mistake would already be on
        // disk when the folder is read.
        waitForSaves(app);

        EXPECT_EQ(profileFieldsToJson(app.login_obj), before) << "no resources, stars, records or experience";
        App stored;
        stored.documentsDir = app.documentsDir;
        loadData(stored);
        EXPECT_EQ(login_obj_get_map(stored.login_obj, "map5"), nullptr) << "nothing of it is saved";
        EXPECT_EQ(stored.login_obj.gold, before.value("gold", 0.0));
        EXPECT_EQ(overlay().title->text(), win ? "congratulation" : "defeat");
        EXPECT_TRUE(overlay().rewards.lines().empty());
        EXPECT_TRUE(overlay().rewards.looks.empty());
        // With nothing to count, the first tap after the fade can turn the page without a wait.
        EXPECT_EQ(overlay().event_counter, 0) << "no experience counts";

        fadeIn();
        tap();
        // The page number goes from 0 straight to 2; page 1 would be the loot, and there is none.
        EXPECT_EQ(overlay().page_id, 2) << "the chart follows who won, with no loot page";
        EXPECT_GT(overlay().pageGroup->numChildren(), 0u);
        tap();
        // The tap starts a fade curtain, and the switch is recorded when that has run, so the
        // frames have to pass before switches is read.
        runCurtain();
        ASSERT_EQ(switches.size(), 1u);
        EXPECT_EQ(switches[0].module, "src.screenLobby");
    }
}

} // namespace
} // namespace game
