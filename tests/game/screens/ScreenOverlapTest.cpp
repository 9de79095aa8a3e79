// Every campaign screen at 1280x720 in the four languages: no text runs off the screen, crosses
// the edge of a box it sits in, lies under a button it is no part of, or over another text.
// Measured on the real screens, opened as a player opens them, with the real fonts.

#include "game/battle/hud/BattleHud.h"
#include "game/battle/hud/OptionButton.h"
#include "game/battle/screenGame.h"
#include "game/battle/spells/BattleSpells.h"
#include "game/battle/spells/SpellButton.h"
#include "game/screens/barrack/screenBarrack.h"
#include "game/screens/domain/MissionPanel.h"
#include "game/screens/domain/MissionPoint.h"
#include "game/screens/domain/screenDomain.h"
#include "game/screens/headquarters/screenHQ.h"
#include "game/shell/profile/Profile.h"
#include "tests/game/screens/ScreensFixture.h"
#include "tests/game/support/LayoutBoxes.h"
#include "tests/game/support/PictureFixture.h"

#include <cstdlib>

namespace game {

namespace {

class ScreenOverlapTest : public test::Pictures<test::ScreensFixture>
{
protected:
    ScreenOverlapTest()
    {
        useShippedMissionLists();
        runtime.resize(1280, 720);
        frames(80);
        // A player some way in: jungle's first mission won, a commander ready for its next level
        // (the badge of the headquarters buttons), gold for every price.
        win("map11", 2);
        login_obj_set_item_lvl(app.login_obj, "commander_xp_l2", 500);
        for (const char* id : {"l1", "l3", "l4", "h1", "h2", "h3", "h4"}) // every ability column shows
            login_obj_set_item_lvl(app.login_obj, std::string("commander_") + id, 1);
        app.login_obj.gold = 100000;
    }

    // The battle the current screen holds, or null.
    std::shared_ptr<screenGame> battle() const
    {
        const ScreenObj* s = current();
        return s && !s->children().empty() ? std::dynamic_pointer_cast<screenGame>(s->children().front())
                                           : nullptr;
    }

    // The faults of what the stage shows over the current screen's buttons (a battle's own).
    std::string faults(const std::vector<test::TextBox>& extraFrames = {})
    {
        const engine::Bounds screen{0, 0, app.W, app.H};
        const auto game = battle();
        test::SeenBoxes seen =
            test::seenBoxes(runtime.stage(), screen, game ? game->buttons : current()->buttons, *text);
        seen.frames.insert(seen.frames.end(), extraFrames.begin(), extraFrames.end());
        return test::layoutFaults(seen, screen, game ? game->gamemc.get() : nullptr);
    }
};

} // namespace

class ScreenOverlapCases;

struct ScreenCase
{
    const char* name;
    // Opens the screen as a player would and returns the frames drawn of pictures, if any.
    std::function<std::vector<test::TextBox>(ScreenOverlapCases&)> open;
};

class ScreenOverlapCases : public ScreenOverlapTest, public testing::WithParamInterface<ScreenCase>
{
public:
    // The fixture's helpers, for the case table.
    // Navigates, waits for the screen of the name, then `settle` frames more (slides, arrivals).
    void open(const std::function<void(App&)>& navigate, const std::string& name, int settle = 0)
    {
        navigate(app);
        EXPECT_TRUE(openOn(name, 300)) << name;
        frames(settle);
    }
    App& game() { return app; }
    ScreenObj* screen() { return current(); }
    std::shared_ptr<screenGame> game_() { return battle(); }
    void touchAt(engine::TouchPhase phase, engine::Point p) { touch(phase, p.x, p.y); }
    void clickAt(const engine::DisplayObject& o) { clickOn(o); }
    void run(int n) { frames(n); }
};

namespace {

std::vector<test::TextBox> none()
{
    return {};
}

template <class T> std::shared_ptr<T> as(ScreenObj* s)
{
    return s ? std::dynamic_pointer_cast<T>(s->shared_from_this()) : nullptr;
}

std::vector<test::TextBox> hqPanel(ScreenOverlapCases& t)
{
    // The frame's box as it is laid out; its pictures fade out at the ends.
    const App& a = t.game();
    const double sg = a.scaleGraphics, w = a.W - 300 * sg;
    auto hq = as<screenHQ>(t.screen());
    if (hq->card) return {}; // under the card's shade
    return {{"the bottom panel",
             {a.W / 2 - w / 2, a.H - 90 * sg, a.W / 2 + w / 2, a.H - 30 * sg},
             hq->panelFrame.get()}};
}

void jungle(App& app)
{
    show_domain(app, "jungle");
}
void battle(App& app)
{
    show_game(app, "map11");
}

const ScreenCase kScreens[] = {
    {"Menu", [](ScreenOverlapCases& t) { return t.open([](App& a) { show_menu(a); }, "menu"), none(); }},
    {"MenuOptions",
     [](ScreenOverlapCases& t) { return t.open([](App& a) { show_menu(a, true); }, "menu"), none(); }},
    {"WorldMap", [](ScreenOverlapCases& t) { return t.open(show_map, "map"), none(); }},
    {"Domain",
     [](ScreenOverlapCases& t) { return t.open(jungle, "domain", 48), none(); }}, // the leader lands
    {"DomainMissionPanel",
     [](ScreenOverlapCases& t) {
         t.open(jungle, "domain", 48);
         t.clickAt(*as<ScreenDomain>(t.screen())->points.front()->pointPicture);
         t.run(48); // the panel has opened
         return none();
     }},
    {"Story",
     [](ScreenOverlapCases& t) {
         return t.open([](App& a) { show_intro(a, "jungle"); }, "story", 48), none();
     }},
    {"Armory", [](ScreenOverlapCases& t) { return t.open(show_armory, "armory"), none(); }},
    {"Headquarters",
     [](ScreenOverlapCases& t) {
         t.open([](App& a) { show_hq(a); }, "headquarters");
         return hqPanel(t);
     }},
    {"HeadquartersCard",
     [](ScreenOverlapCases& t) {
         t.open([](App& a) { show_hq(a); }, "headquarters");
         auto hq = as<screenHQ>(t.screen());
         t.clickAt(*hq->tile("l2")->tile);
         t.run(2);
         EXPECT_TRUE(hq->card);
         return hqPanel(t);
     }},
    {"Barrack",
     [](ScreenOverlapCases& t) { return t.open([](App& a) { show_barrack(a); }, "barrack"), none(); }},
    {"BarrackCard",
     [](ScreenOverlapCases& t) {
         t.open([](App& a) { show_barrack(a); }, "barrack");
         as<screenBarrack>(t.screen())->show_commander_card("l2");
         t.run(2);
         return none();
     }},
    {"Battle",
     [](ScreenOverlapCases& t) { return t.open(battle, "game", 48), none(); }}, // the spells slide in
    {"BattlePaused",
     [](ScreenOverlapCases& t) {
         t.open(battle, "game", 48);
         t.clickAt(*t.game_()->hud.option_menu_btn);
         t.run(2);
         EXPECT_TRUE(t.game_()->pause);
         return none();
     }},
    {"BattleRefusedSpell",
     [](ScreenOverlapCases& t) {
         login_obj_set_item_lvl(t.game().login_obj, "freeze_charges", 0);
         t.open(battle, "game", 48);
         // A freeze dragged onto the world with no charge: its badge flashes, a line says why.
         const engine::Point from = t.game_()->spells.button("freeze")->localToContent(0, 0);
         const engine::Point to{t.game().W / 2, t.game().H / 2};
         t.touchAt(engine::TouchPhase::began, from);
         t.touchAt(engine::TouchPhase::moved, to);
         t.touchAt(engine::TouchPhase::ended, to);
         t.run(1);
         EXPECT_TRUE(t.game().hints->shown());
         return none();
     }},
};

} // namespace

TEST_P(ScreenOverlapCases, NoTextCrossesAFrameAButtonOrAnotherText)
{
    for (const char* lang : {"en", "ru", "ko", "jp"}) {
        SCOPED_TRACE(lang);
        app.language.setLanguage(lang);
        const auto extra = GetParam().open(*this);
        ASSERT_TRUE(current());
        keepShot(std::string("overlap_") + GetParam().name + "_" + lang);
        EXPECT_EQ(faults(extra), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Campaign, ScreenOverlapCases, testing::ValuesIn(kScreens),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace game

namespace game {

// In the headquarters the card's buttons stand over the bottom panel; a tile hovered while the
// card is open writes there, and nothing of it may show under the buttons.
TEST_F(ScreenOverlapTest, TheCardsButtonsCoverNoLineOfTheHeadquartersPanel)
{
    show_hq(app);
    ASSERT_TRUE(openOn("headquarters"));
    auto hq = currentAs<screenHQ>();
    clickOn(*hq->tile("l2")->tile);
    ASSERT_TRUE(hq->card);
    const engine::Point h3 = hq->tile("h3")->tile->localToContent(0, 0);
    engine::MouseEvent e;
    e.x = h3.x;
    e.y = h3.y;
    runtime.mouse(e);
    frames(2);
    ASSERT_EQ(hq->descText->text(), get_txt(app.language, "commander_hint_h3"))
        << "the hover reached the tile";
    keepShot("overlap_HeadquartersCardHover");
    for (const auto& button : {hq->card->upgrade, hq->card->close})
        for (const auto& t : test::shownTexts(*hq))
            if (!test::detail::within(t.object, button.get()))
                EXPECT_FALSE(test::overlaps(t.box, button->contentBounds()))
                    << "\"" << t.text << "\" under the card's \"" << button->label->text() << "\"";
}

} // namespace game

namespace game {

// The pause screen's portrait and quote stand clear of the bottom counters and the spell bar.
TEST_F(ScreenOverlapTest, ThePauseScreenLeavesItsPortraitAndQuoteClear)
{
    show_game(app, "map11");
    ASSERT_TRUE(openOn("game", 300));
    frames(48);
    const auto game = battle();
    clickOn(*game->hud.option_menu_btn);
    frames(24); // the spell bar has slid away
    ASSERT_TRUE(game->pause && game->hud.pause_dark);
    keepShot("overlap_Pause");
    const auto& dark = game->hud.pause_dark->children();
    ASSERT_GE(dark.size(), 4u);
    const engine::Bounds portrait = test::detail::drawnBox(*dark[1]);
    const engine::Bounds quote = dark[3]->contentBounds();
    ASSERT_FALSE(portrait.isEmpty());
    std::vector<const engine::DisplayObject*> hud{game->squadsico.get(),     game->squadstxt.get(),
                                                  game->populationico.get(), game->populationtxt.get(),
                                                  game->hivesico.get(),      game->hivestxt.get()};
    for (const auto& [id, spell] : game->spells.buttons) hud.push_back(spell.get());
    for (const auto* o : hud) {
        const engine::Bounds box = test::detail::drawnBox(*o);
        EXPECT_FALSE(test::overlaps(box, portrait)) << test::describe(box) << " over the portrait";
        EXPECT_FALSE(test::overlaps(box, quote)) << test::describe(box) << " over the quote";
    }
}

} // namespace game
