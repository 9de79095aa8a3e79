/*
 * Drives the battle's help window through synthetic touches and fixed frame steps, then reads the
 * resulting state from the display tree. A battle is staged on the fixture's runtime, the window
 * is opened over it, and taps on page names or on the close text go through the same touch path as
 * a player's. The tests cover the pause that the window holds over the battle, restarting and
 * switching pages, the looping merge demonstration, and the removal of a page's pieces. Shared
 * pointers to replaced panels are kept on purpose, so that their state can still be read after the
 * window has dropped them.
 */
#include "PlayFixture.h"
#include "game/battle/help/HelpWindow.h"
#include "game/battle/hud/OptionButton.h"
#include "game/battle/spells/SpellButton.h"
#include "game/shell/tv/TvPanel.h"
#include "support/DisplayTexts.h"
#include "support/StepUntil.h"

#include <functional>

namespace game {
namespace {

// Helpers for finding things by what is displayed (text, position, type), so a test needs few
// handles into the window's internals.
class HelpTest : public PlayFixture
{
protected:
    HelpTest() { app.runtime = &rt; }

    // Taps are sent through rt, so the battle must be on that runtime's stage before tapOn can
    // reach its buttons.
    std::shared_ptr<screenGame> staged()
    {
        auto battle = arena();
        rt.stage().insert(0, battle);
        return battle;
    }
    // Press and release land on the same point with no frame between them, so the touch has no
    // movement.
    void tapAt(engine::Point p)
    {
        rt.touch(engine::TouchPhase::began, p.x, p.y);
        rt.touch(engine::TouchPhase::ended, p.x, p.y);
    }
    // Aims at the object's own origin, converted to content coordinates, so it follows any offset
    // or scale of the parents.
    void tapOn(const engine::DisplayObject& object) { tapAt(object.localToContent(0, 0)); }
    // The window's record whose object shows the text (the close text, a page name).
    std::shared_ptr<gui_button> buttonShowing(HelpWindow& help, const std::string& text)
    {
        // allText ends each text with "|", and the whole string is compared: an object showing
        // "close" gives "close|", while one showing a second text as well does not match.
        for (const auto& b : help.buttons)
            if (auto o = b->object(); o && test::allText(*o) == text + "|") return b;
        return nullptr;
    }
    // Returns void because ASSERT_TRUE leaves the function with a plain return; a failed lookup
    // ends only this helper, and the calling test runs on.
    void tapPageName(HelpWindow& help, int page)
    {
        auto name = buttonShowing(help, "kv27_help_name_" + std::to_string(page));
        ASSERT_TRUE(name);
        tapOn(*name->object());
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i) frame();
    }
    template <class Condition> bool framesUntil(int limit, Condition holds)
    {
        return test::stepUntil(
            limit, [this] { frame(); }, holds);
    }
    // Compares x and y exactly, in the coordinates of the hive's parent, so callers pass the very
    // numbers of the layout. If several hives match, the last one visited is returned; if none
    // does, null.
    static std::shared_ptr<DemoHive> hiveAt(const TvPanel& tv, double x, double y)
    {
        std::shared_ptr<DemoHive> found;
        eachObject(tv, [&](const engine::DisplayObject& o) {
            if (auto* h = dynamic_cast<const DemoHive*>(&o); h && h->x == x && h->y == y)
                found = std::static_pointer_cast<DemoHive>(
                    std::const_pointer_cast<engine::DisplayObject>(o.shared_from_this()));
        });
        return found;
    }
    // Visits the root first, then its children depth first. The child list is being iterated
    // during the calls, so fn must not add or remove objects.
    static void eachObject(const engine::DisplayObject& root,
                           const std::function<void(const engine::DisplayObject&)>& fn)
    {
        fn(root);
        if (auto* g = dynamic_cast<const engine::Group*>(&root))
            for (const auto& c : g->children()) eachObject(*c, fn);
    }
};

// The battle's state that a running frame loop changes: a walking squad, a hive's clock, a cooldown.
struct Motion
{
    double squadX, reload, cooldown;
};

// The parameter tells whether the battle was already paused before the help opened.
class HelpPauseTest : public HelpTest, public testing::WithParamInterface<bool>
{
};

TEST_P(HelpPauseTest, TheBattleStandsStillWhileOpenAndClosingPutsThePauseBackAsFound)
{
    const bool pausedBefore = GetParam();
    auto battle = staged();
    holdBothSides(*battle); // an ended battle's buttons take nothing
    Hive& home = hive(*battle, "1");
    own(home, 1);
    home.reload = 0;
    Squad& walker = squadAt(*battle, "1", "l1", 10, 1);
    send(walker, {"2", "3"});
    SpellButton* strike = battle->spells.button("strike");
    ASSERT_TRUE(strike);
    strike->addCooldown(6000);
    if (pausedBefore) pause_set(*battle, true);
    frame();
    // Reads through references at each call, so every call is a fresh sample; a button without a
    // cooldown counts as 0.
    const auto motion = [&] { return Motion{walker.x, home.reload, strike->cooldown.value_or(0)}; };

    battle->hooks.showHelp(1);
    auto help = openHelp(*battle);
    ASSERT_TRUE(help);
    EXPECT_TRUE(battle->pause);
    const Motion before = motion();
    tapOn(*battle->hud.option_menu_btn); // under the window: out of reach
    frames(48);
    const Motion held = motion();
    EXPECT_DOUBLE_EQ(held.squadX, before.squadX) << "no movement";
    EXPECT_DOUBLE_EQ(held.reload, before.reload) << "no production";
    EXPECT_DOUBLE_EQ(held.cooldown, before.cooldown) << "no cooldown count";
    EXPECT_TRUE(battle->pause) << "the menu button under the window did nothing";
    // The dark cover comes with pause_set but not with the help's own pause, so its presence shows
    // that the tap did not reach the menu.
    EXPECT_EQ(battle->hud.pause_dark != nullptr, pausedBefore);

    auto close = buttonShowing(*help, "close");
    ASSERT_TRUE(close);
    tapOn(*close->object());
    EXPECT_EQ(openHelp(*battle), nullptr);
    EXPECT_TRUE(help->panel->dead);
    EXPECT_EQ(battle->pause, pausedBefore);
    frames(24);
    const Motion after = motion();
    // Each side is a bool: after 24 frames the value must have changed if the battle ran before,
    // and must be identical if it was paused.
    EXPECT_EQ(after.squadX != held.squadX, !pausedBefore);
    EXPECT_EQ(after.reload != held.reload, !pausedBefore);
    EXPECT_EQ(after.cooldown != held.cooldown, !pausedBefore);
    if (!pausedBefore) {
        tapOn(*battle->hud.option_menu_btn);
        EXPECT_TRUE(battle->pause) << "the battle's buttons answer again";
    }
}

// The suffix names the starting state: false gives "Running", true "ByTheMenu".
INSTANTIATE_TEST_SUITE_P(Paused, HelpPauseTest, testing::Bool(),
                         [](const auto& info) { return info.param ? "ByTheMenu" : "Running"; });

TEST_F(HelpTest, ClickingTheShownPageRestartsItAndASwitchMidGestureLeavesNothingOfTheOldPageMoving)
{
    auto battle = staged();
    showHelp(*battle, 1);
    auto help = openHelp(*battle);
    ASSERT_TRUE(help);
    EXPECT_EQ(test::allText(*help->hint), "kv27_help_hint_1|");
    auto first = help->panel;
    ASSERT_EQ(first->units.size(), 1u);
    auto unit = first->units.front();
    // The unit rests at x = -220 until the demonstration sends it off; the limit is 72 frames,
    // three seconds of battle.
    ASSERT_TRUE(framesUntil(24 * 3, [&] { return unit->x > -220; })) << "the unit never set off";
    frames(5);

    tapPageName(*help, 1);
    EXPECT_EQ(help->page, 1);
    EXPECT_EQ(help->page_i, 2);
    // first still owns the old panel, so its address cannot be reused and the pointer comparison
    // is reliable.
    ASSERT_NE(help->panel, first);
    EXPECT_TRUE(first->removed());
    ASSERT_EQ(help->panel->units.size(), 1u);
    EXPECT_DOUBLE_EQ(help->panel->units.front()->x, -220) << "the restarted page begins at the left hive";

    // Mid-gesture again, then page 2: the old pointer and unit stop where they are.
    auto second = help->panel;
    auto walking = second->units.front();
    ASSERT_TRUE(framesUntil(24 * 3, [&] { return walking->x > -220; }));
    // Holding every object of the old panel keeps it alive after the switch; where[i] is the
    // position of old[i] at the moment before the tap.
    std::vector<std::shared_ptr<engine::DisplayObject>> old;
    eachObject(*second, [&](const engine::DisplayObject& o) {
        old.push_back(std::const_pointer_cast<engine::DisplayObject>(o.shared_from_this()));
    });
    std::vector<engine::Point> where;
    for (const auto& o : old) where.push_back({o->x, o->y});
    tapPageName(*help, 2);
    EXPECT_EQ(help->marker->y, help->buttons[2]->object()->y) << "the marker stands at the page's name";
    frames(48);
    for (std::size_t i = 0; i < old.size(); ++i) {
        EXPECT_DOUBLE_EQ(old[i]->x, where[i].x);
        EXPECT_DOUBLE_EQ(old[i]->y, where[i].y);
    }
    EXPECT_TRUE(second->removed());
    ASSERT_EQ(help->panel->units.size(), 1u);
    auto flyer = help->panel->units.front();
    EXPECT_NE(flyer, walking);
    EXPECT_TRUE(hiveAt(*help->panel, -220, -8)) << "page 2's air hive";
    EXPECT_EQ(hiveAt(*help->panel, -220, -8)->htype, "air");
}

TEST_F(HelpTest, TheMergePageUpgradesTheHiveOneToFourAndStartsAgain)
{
    auto battle = staged();
    showHelp(*battle, 3);
    auto help = openHelp(*battle);
    ASSERT_TRUE(help);
    auto hiveC = hiveAt(*help->panel, 190, 64);
    ASSERT_TRUE(hiveC);
    std::vector<int> levels = {hiveC->lvl};
    std::vector<double> merged;
    ASSERT_TRUE(framesUntil(24 * 60,
                            [&] {
                                if (hiveC->lvl == levels.back()) return false;
                                // Only a rise is sampled, not the drop from 4 to 1 when the
                                // demonstration starts over. Units already dead are skipped,
                                // leaving the merged one.
                                if (hiveC->lvl > levels.back())
                                    for (const auto& u : help->panel->units)
                                        if (!u->dead) merged.push_back(u->nano);
                                levels.push_back(hiveC->lvl);
                                // Six entries mean five changes: three rises, the restart and one
                                // more rise, which proves that the loop repeats.
                                return levels.size() >= 6;
                            }))
        << "levels seen: " << testing::PrintToString(levels);
    EXPECT_EQ(levels, (std::vector<int>{1, 2, 3, 4, 1, 2}));
    // Each round the two units of 30 merge into 60, and the double click's 50 damage leaves 10.
    EXPECT_EQ(merged, (std::vector<double>(4, 10)));
}

TEST_F(HelpTest, LeavingTheTeslaPageLeavesNoTeslaPieces)
{
    auto battle = staged();
    showHelp(*battle, 5);
    auto help = openHelp(*battle);
    ASSERT_TRUE(help);
    // Searches from facemc rather than from the panel, so a piece attached elsewhere in that layer
    // is counted too. One hive and one charge sprite give 2.
    const auto teslaPieces = [&] {
        int n = 0;
        eachObject(*battle->facemc, [&](const engine::DisplayObject& o) {
            if (auto* h = dynamic_cast<const DemoHive*>(&o)) n += h->htype == "tesla";
            if (auto* s = dynamic_cast<const engine::Sprite*>(&o)) n += s->sequence() == "tesla_charge";
        });
        return n;
    };
    EXPECT_EQ(teslaPieces(), 2) << "the tesla hive and its charge";
    tapPageName(*help, 4);
    frames(2);
    EXPECT_EQ(teslaPieces(), 0);
    EXPECT_TRUE(hiveAt(*help->panel, 190, 64));
    EXPECT_EQ(hiveAt(*help->panel, 190, 64)->htype, "heavy");
}

} // namespace
} // namespace game
