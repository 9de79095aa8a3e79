/*
 * Drives the world map screen through simulated clicks, touches and frames, and checks which
 * domains are open, what a click costs and where it leads. Each test first sets up the profile or
 * rules, then calls openMap, fetches entries by id and clicks them. Screens named in record are
 * replaced by recorders, so a switch to one lands in switches with its parameters and can be
 * continued through params.act. The entries show the state from when the map was opened, so tests
 * that change progress or options open it again before looking.
 */
#include "engine/display/Image.h"
#include "engine/files/AtomicFile.h"
#include "game/lib/MessageStack.h"
#include "game/lib/ombrelLang.h"
#include "game/screens/DomainPicture.h"
#include "game/screens/domain/screenDomain.h"
#include "game/screens/map/DomainEntry.h"
#include "game/screens/map/screenMap.h"
#include "game/shell/gui/TextButton.h"
#include "game/shell/profile/Profile.h"
#include "game/shell/rules/Progression.h"
#include "tests/game/screens/ScreensFixture.h"

namespace game {

namespace {

class WorldMapTest : public test::ScreensFixture
{
protected:
    WorldMapTest() { useShippedMissionLists(); }

    std::shared_ptr<ScreenMap> openMap()
    {
        show_map(app);
        EXPECT_TRUE(openOn("map"));
        return currentAs<ScreenMap>();
    }
    // Looks the entry up on the screen that is current now, so openMap must come first. An unknown
    // id makes at() throw, which fails the test. The reference belongs to that screen, so fetch it
    // again after reopening the map.
    DomainEntry& entry(const std::string& id) { return *currentAs<ScreenMap>()->entries.at(id); }
    // Both pointers are tested before the name is read, so an entry without a picture or without
    // an effect counts as not grey.
    static bool grey(const DomainEntry& e)
    {
        return e.picture.image && e.picture.image->fillEffect &&
               e.picture.image->fillEffect->name == "grayscale";
    }
};

} // namespace

TEST_F(WorldMapTest, NewProfileOpensJungleAndWhatFollowsAParentWithoutMapsTheRestIsGrey)
{
    record("src.screenStory");
    openMap();
    // A parent without maps counts as won, so its children open.
    const std::map<std::string, bool> open = {
        {"jungle", true},   {"toxic", false},      {"desert", false}, {"tech", true}, {"sea", false},
        {"oriental", true}, {"industrial", false}, {"space", true},   {"doom", true}, {"alien", true}};
    // Each domain is checked on four points that must agree: the flag, the picture effect, the
    // button's action and its hint.
    for (const auto& [id, expected] : open) {
        SCOPED_TRACE(id);
        DomainEntry& e = entry(id);
        EXPECT_EQ(e.clickable, expected);
        EXPECT_EQ(grey(e), !expected);
        EXPECT_EQ(e.button->act != nullptr, expected) << "a grey domain does nothing without cheats or debug";
        EXPECT_EQ(e.button->hint, get_txt(app.language, id)) << "a locked one still hints its name";
    }
    EXPECT_EQ(entry("toxic").line2->text, "") << "a grey domain shows only its caption";

    clickOn(entry("jungle"));
    ASSERT_TRUE(openOn("recorded src.screenStory"));
    EXPECT_EQ(switches.back().params.domain, "jungle") << "the intro, free";
    EXPECT_DOUBLE_EQ(app.login_obj.energy, 100);
    // The first click records the intro as seen. Tests that want the click to go past the intro
    // set this counter to 1 beforehand.
    EXPECT_EQ(login_obj_get_item_lvl(app.login_obj, "domain_intro_jungle"), 1);
    EXPECT_EQ(app.login_obj.domain, "jungle");
}

TEST_F(WorldMapTest, DomainsAreLaidOutByTheirStepsAroundTheCentre)
{
    openMap();
    const double sg = app.scaleGraphics;
    // The step shrinks on small screens so that a domain one step out stays inside. With sg 1 and
    // W 600 the step is min(240, 230) = 230, which puts gx = 1 at 530, 70 from the right edge.
    // With W 800 it stays 240.
    const double stepX = std::min(240 * sg, app.W / 2 - 70 * sg),
                 stepY = std::min(120 * sg, app.H / 2 - 60 * sg);
    for (const auto& [id, domain] : app.rules.domains) {
        SCOPED_TRACE(id);
        const DomainEntry& e = entry(id);
        EXPECT_DOUBLE_EQ(e.x, app.W / 2 + domain.gx * stepX);
        EXPECT_DOUBLE_EQ(e.y, app.H / 2 + domain.gy * stepY - 20 * sg);
        // Pictures shrink on screens lower than 900 and never grow beyond sg / 6: at H 600 and sg
        // 1 the scale is 1/6 x 2/3, about 0.11.
        EXPECT_DOUBLE_EQ(e.picture.image->xScale, sg / 6 * std::min(app.H / 900, 1.0));
        EXPECT_DOUBLE_EQ(e.button->r.value_or(0), 70 * sg);
    }
    // Hovering brackets the caption.
    DomainEntry& jungle = entry("jungle");
    // The touch needs content coordinates, so the entry's own origin is converted first.
    const engine::Point p = jungle.localToContent(0, 0);
    touch(engine::TouchPhase::began, p.x, p.y);
    EXPECT_EQ(jungle.caption->text, "-" + get_txt(app.language, "jungle") + "-");
    touch(engine::TouchPhase::moved, 5, 5);
    EXPECT_EQ(jungle.caption->text, get_txt(app.language, "jungle"));
}

TEST_F(WorldMapTest, AChildOpensOnceEveryMapOfItsParentIsWon)
{
    // Jungle has the maps 11 and 1, so this win leaves its child toxic locked.
    win("map11", 1);
    openMap();
    EXPECT_FALSE(entry("toxic").clickable) << "map1 of jungle is not won yet";
    EXPECT_TRUE(entry("jungle").clickable);

    win("map1", 2);
    openMap();
    EXPECT_TRUE(entry("toxic").clickable) << "open with 0 stars of its own";
    EXPECT_FALSE(grey(entry("toxic")));
    EXPECT_EQ(entry("toxic").line2->text, "(0%)");
    EXPECT_FALSE(entry("desert").clickable);

    // Cheats or debug make a locked domain clickable, still grey.
    app.options.options_debug = true;
    openMap();
    // With debug on, the clickable flag stays false and the picture stays grey; what changes is
    // that the button now has an action.
    EXPECT_FALSE(entry("desert").clickable);
    EXPECT_TRUE(grey(entry("desert")));
    EXPECT_NE(entry("desert").button->act, nullptr);
    // Both maps are won, with 1 and 2 stars: 3 out of 2 x 3.
    EXPECT_EQ(entry("jungle").line2->text, "maps: 2/2");
    EXPECT_EQ(entry("jungle").line3->text, "stars: 3/6");
}

TEST_F(WorldMapTest, TheFirstBattleCostsTenEnergyAndNineIsNotEnough)
{
    record("src.screenStory");
    record("src.screenGame");
    login_obj_set_item_lvl(app.login_obj, "domain_intro_jungle", 1);

    app.login_obj.energy = 9;
    openMap();
    clickOn(entry("jungle"));
    // A switch would need some frames to show up, so the test lets them pass before it checks that
    // none came.
    frames(30);
    EXPECT_TRUE(switches.empty());
    EXPECT_DOUBLE_EQ(app.login_obj.energy, 9);
    EXPECT_EQ(login_obj_get_item_lvl(app.login_obj, "story_map11"), 0);

    app.login_obj.energy = 10;
    // The map was not reopened after the energy changed, so the click itself has to read the
    // current amount.
    clickOn(entry("jungle"));
    EXPECT_DOUBLE_EQ(app.login_obj.energy, 0);
    EXPECT_EQ(login_obj_get_item_lvl(app.login_obj, "story_map11"), 1);
    ASSERT_TRUE(openOn("recorded src.screenStory"));
    EXPECT_EQ(switches.back().params.map_name, "map11");
    // Runs what the story screen would run at its end: the battle must start on the same map the
    // story was shown for.
    switches.back().params.act();
    ASSERT_TRUE(openOn("recorded src.screenGame"));
    EXPECT_EQ(switches.back().params.map_name, "map11");
}

TEST_F(WorldMapTest, AFirstMissionWhoseMapCannotBeOpenedTakesNothingAndItsIntroLeadsToTheDomain)
{
    record("src.screenStory");
    record("src.screenGame");
    record("src.screenDomain");
    // The first map in the list is the one the first click tries to start, so the missing one
    // stands in front.
    app.rules.domains.at("jungle").maps = {99, 1}; // no map99 in either folder
    openMap();
    clickOn(entry("jungle"));
    ASSERT_TRUE(openOn("recorded src.screenStory"));
    EXPECT_EQ(switches.back().params.domain, "jungle") << "the intro still plays";
    switches.back().params.act();
    ASSERT_TRUE(openOn("recorded src.screenDomain")) << "no mission story with no battle after it";

    openMap();
    // Clearing the list lets the later empty check speak for the second click alone. The intro was
    // seen on the first click, so this one goes straight to the mission.
    switches.clear();
    clickOn(entry("jungle"));
    frames(30);
    EXPECT_DOUBLE_EQ(app.login_obj.energy, 100);
    EXPECT_EQ(login_obj_get_item_lvl(app.login_obj, "story_map99"), 0);
    EXPECT_TRUE(switches.empty());
    EXPECT_EQ(current()->name, "map") << "the player stays on the world map";
    // Must hold before back() is called below, which is undefined on an empty list.
    ASSERT_FALSE(app.messages->toasts().empty());
    EXPECT_EQ(app.messages->toasts().back().txt, get_txt(app.language, "mission_map_missing"));
}

TEST_F(WorldMapTest, AFirstMissionNeedingTheHeavyCommanderIsRefusedBeforePaying)
{
    record("src.screenStory");
    record("src.screenHQ");
    login_obj_set_item_lvl(app.login_obj, "domain_intro_jungle", 1);
    openMap();
    // The story changes after the map is built, so the refusal has to be decided at the click.
    useAStoryNeedingTheHeavyCommander("map11");
    ASSERT_FALSE(app.login_obj.heavy);
    clickOn(entry("jungle"));
    ASSERT_TRUE(openOn("recorded src.screenHQ"));
    EXPECT_DOUBLE_EQ(app.login_obj.energy, 100);
    EXPECT_EQ(login_obj_get_item_lvl(app.login_obj, "story_map11"), 0);
    // The one switch is the one to the headquarters.
    EXPECT_EQ(switches.size(), 1u) << "no story";
    EXPECT_TRUE(logs.contains("msg: " + get_txt(app.language, "heavy_infantry_commander_is_mandatory")));
}

TEST_F(WorldMapTest, PayingClicksAreIgnoredWhileASwitchRuns)
{
    record("src.screenStory");
    login_obj_set_item_lvl(app.login_obj, "domain_intro_jungle", 1);
    openMap();
    show_menu(app); // the curtain starts fading in
    ASSERT_TRUE(app.changingscene);
    clickOn(entry("jungle"));
    EXPECT_DOUBLE_EQ(app.login_obj.energy, 100) << "no energy for a switch that would be dropped";
}

TEST_F(WorldMapTest, ADomainWithAWinZoomsIntoItsScreenWithoutACurtain)
{
    win("map11", 3);
    login_obj_set_item_lvl(app.login_obj, "domain_intro_jungle", 1);
    openMap();
    // Holding the screen here keeps it alive after the domain screen takes over, because jungle is
    // still read at the end of the test.
    auto map = currentAs<ScreenMap>();
    DomainEntry& jungle = entry("jungle");
    clickOn(jungle);
    EXPECT_TRUE(map->leaving);
    // A second click while the map is leaving must neither charge energy nor disturb the zoom.
    clickOn(jungle);
    frames(5);
    EXPECT_FALSE(app.changingscene) << "no curtain";
    EXPECT_LT(entry("toxic").alpha, 1) << "the others fade out";
    EXPECT_DOUBLE_EQ(app.login_obj.energy, 100);

    ASSERT_TRUE(framesUntil(24, [&] { return current()->name == "domain"; }));
    EXPECT_FALSE(app.changingscene);
    EXPECT_EQ(currentAs<ScreenDomain>()->domain, "jungle");
    // The zoom ended where the domain screen shows the picture.
    const auto domain = currentAs<ScreenDomain>();
    // Scale and position must match exactly, otherwise the picture would jump when the screens
    // change without a curtain to hide it.
    EXPECT_DOUBLE_EQ(jungle.xScale, domain->f);
    EXPECT_DOUBLE_EQ(jungle.x, domain->pictureGroup->x);
    EXPECT_DOUBLE_EQ(jungle.y, domain->pictureGroup->y);
}

TEST_F(WorldMapTest, DuringTheZoomTheNavigationButtonsDoNothing)
{
    record("src.screenMenu");
    win("map11", 3);
    login_obj_set_item_lvl(app.login_obj, "domain_intro_jungle", 1);
    openMap();
    const double sg = app.scaleGraphics;
    clickOn(entry("jungle"));
    frames(2);
    // The three buttons stand 30, 52 and 74 units of sg above the bottom edge, for k = 0, 1 and 2.
    for (int k = 0; k < 3; ++k) click(app.W - 60 * sg, app.H - 30 * sg - k * 22 * sg); // menu, armory, hq
    EXPECT_FALSE(app.changingscene) << "no switch starts under the zoom";
    ASSERT_TRUE(openOn("domain"));
    // Leaves time for a late switch, which would otherwise go unnoticed.
    frames(60);
    EXPECT_EQ(current()->name, "domain");
    EXPECT_TRUE(switches.empty()) << "no menu built behind the domain screen";

    // A switch that started before the zoom ended keeps its way: the zoom's end does not overtake it.
    record("src.screenDomain");
    openMap();
    clickOn(entry("jungle"));
    // The menu switch begins while the zoom is still running, so both compete for the next screen.
    show_menu(app);
    ASSERT_TRUE(openOn("recorded src.screenMenu"));
    frames(30);
    EXPECT_EQ(current()->name, "recorded src.screenMenu");
    ASSERT_EQ(switches.size(), 1u) << "no domain screen built and thrown away";
}

TEST_F(WorldMapTest, ThePercentageLineCountsStarsOverThreePerMap)
{
    // The stars list runs parallel to maps and must be just as long, since the loop reads both
    // with one index.
    struct Case
    {
        const char* name;
        std::vector<int> maps;
        std::vector<double> stars; // per map, in order
        const char* line;
    };
    const Case cases[] = {
        {"4 stars over 2 maps", {11, 1}, {3, 1}, "(66%)"},
        {"none yet", {11, 1}, {0, 0}, "(0%)"},
        {"fully starred", {11, 1}, {3, 3}, ""},
        {"no maps", {}, {}, ""},
    };
    // The share is cut down, not rounded: 4 stars of 2 x 3 give 66.67, shown as 66%. A full score
    // and a domain without maps both give an empty line, the latter without dividing by zero.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Domain& jungle = app.rules.domains.at("jungle");
        jungle.maps = c.maps;
        // Stars from the case before would otherwise count in this one. A map with 0 stars is then
        // left without any record.
        app.login_obj.maps_stats.clear();
        for (std::size_t i = 0; i < c.maps.size(); ++i)
            if (c.stars[i] > 0) win("map" + std::to_string(c.maps[i]), c.stars[i]);
        EXPECT_EQ(progressLine(app, jungle), c.line);
    }
}

TEST_F(WorldMapTest, AMissingPictureFallsBackAndTheHeadquartersShowTheLevelUpBadge)
{
    Domain moon = app.rules.domains.at("doom");
    // The copy keeps doom's place and rules but has an id for which no picture exists, so the
    // fallback must be loaded.
    moon.id = "moon";
    app.rules.domains["moon"] = moon;
    // Commander l2 gets exactly the experience that level 1 asks for. This has to happen before
    // the map opens, as the badge is looked for right after.
    login_obj_set_item_lvl(app.login_obj, "commander_xp_l2", static_cast<long long>(xp_get_max(1)));
    ASSERT_EQ(commanders_ready_to_levelup(app), 1);
    openMap();
    EXPECT_EQ(entry("moon").picture.image->pixels(),
              app.imageFiles.load(app.resourcesDir / "image/domains/defaut.png"));
    // The button is found by its height, 74 units of sg above the bottom, the third spot in the
    // column clicked in the zoom test. Moving the buttons breaks this search.
    std::shared_ptr<TextButton> hq;
    for (const auto& child : currentAs<ScreenMap>()->navLayer->children())
        if (auto b = std::dynamic_pointer_cast<TextButton>(child);
            b && b->y == app.H - 74 * app.scaleGraphics)
            hq = b;
    ASSERT_NE(hq, nullptr);
    EXPECT_NE(hq->badge, nullptr);
}

} // namespace game
