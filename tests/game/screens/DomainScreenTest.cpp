/*
 * Drives the domain screen through injected clicks, touches and stepped frames, then checks the
 * screen, the profile and the documents folder. Tests prepare rules and progress first, because
 * opening the screen builds its points from them; a change made afterwards shows once the screen
 * is opened again. A point leads to the panel, whose buttons lead on to the story, the battle or
 * back to the domain. Where a destination is not itself under test, record() stands in for that
 * screen, and the parameters it was opened with are read from switches.
 */
#include "engine/display/Image.h"
#include "engine/files/AtomicFile.h"
#include "game/lib/MessageStack.h"
#include "game/lib/ombrelLang.h"
#include "game/screens/domain/MissionPanel.h"
#include "game/screens/domain/MissionPoint.h"
#include "game/screens/domain/screenDomain.h"
#include "game/shell/gui/Window.h"
#include "game/shell/profile/Profile.h"
#include "tests/game/screens/ScreensFixture.h"

#include <fstream>

namespace game {

namespace {

// Gives the jungle two missions in a known order, map11 and then map1, so point(1) is map11 and
// point(2) is map1. The helpers look up the current screen on each call, so they follow a rebuild,
// while a reference kept from before openDomain() belongs to the earlier screen.
class DomainScreenTest : public test::ScreensFixture
{
protected:
    DomainScreenTest() { app.rules.domains.at("jungle").maps = {11, 1}; }

    std::shared_ptr<ScreenDomain> openDomain(const std::string& domain = "jungle")
    {
        show_domain(app, domain);
        EXPECT_TRUE(openOn("domain"));
        return currentAs<ScreenDomain>();
    }
    std::shared_ptr<ScreenDomain> domain() const { return currentAs<ScreenDomain>(); }
    // Counts from 1 as the tests speak of points; at() throws on 0 or on a number past the last
    // point instead of reading outside the list.
    MissionPoint& point(std::size_t i) const { return *domain()->points.at(i - 1); }
    MissionPanel& panel() const { return *domain()->panel; }
    // Clicks the point and runs the panel's arrival until its buttons are out.
    void openPanelOn(std::size_t i)
    {
        // The assertions below end just this helper when they fail; the calling test goes on. The
        // frames are needed because the buttons appear some time after the panel itself is on
        // screen.
        clickOn(point(i));
        ASSERT_TRUE(panel().onScreen);
        frames(30);
        ASSERT_TRUE(panel().buttonsShown);
    }
    static bool grey(const MissionPoint& p)
    {
        // The lock shows as an effect on the fill of the picture's first child, so a change in the
        // order of the children would break this check.
        const auto& picture = p.pointPicture->child(0);
        return picture->fillEffect && picture->fillEffect->name == "grayscale";
    }
    // A map document of the documents folder.
    void writeMap(const std::string& name, const nlohmann::json& doc)
    {
        ASSERT_TRUE(engine::writeFileAtomic(documents / (name + ".json"), doc.dump()));
    }
};

} // namespace

TEST_F(DomainScreenTest, APointOpensWhenThePreviousMissionHasAStarOrItHasOneItself)
{
    struct Case
    {
        const char* name;
        double stars11, stars1;
        bool locked1;
    };
    const Case cases[] = {
        {"no stars: the second is locked", 0, 0, true},
        {"a one-star win of the first opens the second", 1, 0, false},
        {"its own star opens it", 0, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The profile lives through the whole loop, so stars won in one case must be dropped
        // before the next. The screen is then reopened, since locks are worked out from the stats
        // present when it is built.
        app.login_obj.maps_stats.clear();
        if (c.stars11 > 0) win("map11", c.stars11);
        if (c.stars1 > 0) win("map1", c.stars1);
        openDomain();
        ASSERT_EQ(domain()->points.size(), 2u);
        EXPECT_FALSE(point(1).locked);
        EXPECT_NE(point(1).button, nullptr);
        EXPECT_EQ(point(2).locked, c.locked1);
        EXPECT_EQ(point(2).button == nullptr, c.locked1) << "a locked point is no button";
        EXPECT_EQ(grey(point(2)), c.locked1);
        if (c.locked1) {
            EXPECT_EQ(point(2).title->text, "???");
        }
    }
}

TEST_F(DomainScreenTest, CheatsOpenEveryPoint)
{
    // No mission is won here, so without cheats the second point would be locked, as the first
    // case of the test above shows.
    app.options.options_cheats = true;
    openDomain();
    for (const auto& p : domain()->points) EXPECT_FALSE(p->locked) << p->map_name;
}

TEST_F(DomainScreenTest, PointsShowTitlesStarsAndTheirPlaceOnThePicture)
{
    writeMap(
        "map11",
        {{"tag", "First Steps"}, {"domainX", 0.5}, {"domainY", -0.25}, {"nodes", nlohmann::json::array()}});
    // The third mission is added for its missing document. The star won on map1 below is what
    // unlocks it, by the same rule of the previous mission.
    app.rules.domains.at("jungle").maps = {11, 1, 99};
    win("map11", 2);
    win("map1", 1);
    openDomain();
    const ScreenDomain& s = *domain();
    EXPECT_DOUBLE_EQ(s.pictureGroup->xScale, s.f);
    // The group is placed by its centre, so half of the scaled picture height is taken from the
    // screen height to bring the lower edge to the bottom.
    EXPECT_DOUBLE_EQ(s.pictureGroup->y, app.H - s.picture.height * s.f / 2) << "bottom-aligned";

    EXPECT_EQ(point(1).title->text, "First Steps");
    // domainX and domainY are fractions of half the picture, measured from its centre: 0.5 lands a
    // quarter of the width to the right, and -0.25 an eighth of the height up.
    EXPECT_DOUBLE_EQ(point(1).x, 0.5 * s.picture.width / 2);
    EXPECT_DOUBLE_EQ(point(1).y, -0.25 * s.picture.height / 2);
    EXPECT_EQ(point(1).button->hint, "First Steps 11/1");
    EXPECT_DOUBLE_EQ(point(1).stars, 2);
    // A title stored as a text key shows its text.
    EXPECT_EQ(point(2).title->text, get_txt(app.language, "map1_title"));
    // No document: the default place and a placeholder title.
    EXPECT_EQ(point(3).title->text, "? 99 ?");
    // The default x depends on the point's position in the list: for the third, -0.9 + 1.05 gives
    // 0.15 of half the width. The y is the same fraction that is checked below, 0.8.
    EXPECT_DOUBLE_EQ(point(3).x, (-0.9 + 0.35 * 3) * s.picture.width / 2);
    EXPECT_DOUBLE_EQ(point(3).y, 0.8 * s.picture.height / 2);
    EXPECT_FALSE(point(3).locked) << "the mission before it has a star";
}

TEST_F(DomainScreenTest, AttackPlaysTheStoryTheFirstTimeAndTheBattleAtOnceAfterwards)
{
    record("src.screenStory");
    record("src.screenGame");
    openDomain();
    openPanelOn(1);
    EXPECT_FALSE(panel().introShown) << "no intro before the story was seen";
    clickOn(*panel().btn1);
    // An attack costs 10 of the starting 100, and it is paid before the story opens, not when the
    // battle starts.
    EXPECT_DOUBLE_EQ(app.login_obj.energy, 90);
    ASSERT_TRUE(openOn("recorded src.screenStory"));
    EXPECT_EQ(switches.back().params.map_name, "map11");
    // act is the continuation handed to the story screen. The recorded screen does not run it by
    // itself, so the test calls it to play the story's end.
    switches.back().params.act();
    ASSERT_TRUE(openOn("recorded src.screenGame"));
    EXPECT_EQ(switches.back().params.map_name, "map11");

    login_obj_add_item_lvl(app.login_obj, "story_map11"); // what the story screen counts
    openDomain();
    openPanelOn(1);
    EXPECT_TRUE(panel().introShown);
    // The intro button sits one 22-unit row beyond the 10-unit offset: at a scale of 2 that is 64
    // past half the panel's height.
    EXPECT_DOUBLE_EQ(panel().btn3->y, panel().h / 2 + 10 * app.scaleGraphics + 22 * app.scaleGraphics);
    // Earlier switches stay in the list, so the count is taken just before the click and a growth
    // of exactly one proves that the battle came directly.
    const std::size_t before = switches.size();
    clickOn(*panel().btn1);
    ASSERT_TRUE(openOn("recorded src.screenGame"));
    EXPECT_EQ(switches.size(), before + 1) << "no story in between";
    EXPECT_DOUBLE_EQ(app.login_obj.energy, 80);

    openDomain();
    openPanelOn(1);
    clickOn(*panel().btn3); // intro: the story again, back to the domain after
    ASSERT_TRUE(openOn("recorded src.screenStory"));
    EXPECT_DOUBLE_EQ(app.login_obj.energy, 80) << "the intro is free";
    switches.back().params.act();
    EXPECT_TRUE(openOn("domain"));
}

TEST_F(DomainScreenTest, AttackWithFiveEnergyOpensNothing)
{
    record("src.screenStory");
    record("src.screenGame");
    // Half the price of an attack, so the click has to be refused with the 5 left untouched.
    app.login_obj.energy = 5;
    openDomain();
    openPanelOn(1);
    clickOn(*panel().btn1);
    // Gives a delayed switch time to happen before the test concludes that there was none.
    frames(40);
    EXPECT_DOUBLE_EQ(app.login_obj.energy, 5);
    EXPECT_TRUE(switches.empty());
    EXPECT_EQ(current(), domain().get());
}

TEST_F(DomainScreenTest, AMissionWhoseMapCannotBeOpenedIsRefusedBeforePaying)
{
    record("src.screenStory");
    record("src.screenGame");
    // map98's only file does not decode; map99 has none.
    ASSERT_TRUE(engine::writeFileAtomic(documents / "map98.json", "{ broken"));
    // Both states matter because the attack takes a different way in each: to the story when it is
    // unseen, straight to the battle when it is seen. Neither may charge for a map that cannot
    // load.
    for (const bool storySeen : {false, true}) {
        for (const int n : {98, 99}) {
            SCOPED_TRACE("map" + std::to_string(n) + (storySeen ? ", story seen" : ""));
            const std::string map = "map" + std::to_string(n);
            app.rules.domains.at("jungle").maps = {n};
            // Written for the unseen state too, so the level is explicit in each round whatever
            // the profile held before.
            login_obj_set_item_lvl(app.login_obj, "story_" + map, storySeen ? 1 : 0);
            openDomain();
            openPanelOn(1);
            clickOn(*panel().btn1);
            frames(30);
            // Energy is not reset between the rounds, so a charge in an earlier one would also
            // show here.
            EXPECT_DOUBLE_EQ(app.login_obj.energy, 100);
            EXPECT_TRUE(switches.empty());
            EXPECT_EQ(current(), domain().get());
            ASSERT_FALSE(app.messages->toasts().empty());
            EXPECT_EQ(app.messages->toasts().back().txt, get_txt(app.language, "mission_map_missing"));
        }
    }
}

TEST_F(DomainScreenTest, AStoryNeedingTheHeavyCommanderIsRefusedBeforePaying)
{
    record("src.screenStory");
    record("src.screenHQ");
    openDomain();
    openPanelOn(1);
    // Swapped in once the panel is already open, so the requirement has to be noticed at the click
    // on attack.
    useAStoryNeedingTheHeavyCommander("map11");
    ASSERT_FALSE(app.login_obj.heavy);
    clickOn(*panel().btn1);
    ASSERT_TRUE(openOn("recorded src.screenHQ"));
    EXPECT_DOUBLE_EQ(app.login_obj.energy, 100);
    // The one switch is the HQ screen; a second entry would mean the story had been opened as
    // well.
    EXPECT_EQ(switches.size(), 1u) << "no story";
}

TEST_F(DomainScreenTest, TheDebugDragWritesTheDocumentsCopyAndARebuildShowsThePointThere)
{
    // map37 ships in the resources; its copy must never be written.
    app.rules.domains.at("jungle").maps = {37};
    const auto shipped = app.resourcesDir / "maps/map37.json";
    // The bytes are kept to prove at the end that the drag left the shipped file alone.
    const auto shippedBefore = engine::readWholeFile(shipped);
    ASSERT_TRUE(shippedBefore);
    app.options.options_debug = true;
    openDomain();
    const ScreenDomain& s = *domain();
    const engine::Point from = point(1).localToContent(0, 0);
    // Multiplying by f turns picture units into screen units, so this target is the place (100,
    // -50) inside the picture group, which the point must report after the drag.
    const engine::Point to{s.pictureGroup->x + 100 * s.f, s.pictureGroup->y - 50 * s.f};
    touch(engine::TouchPhase::began, from.x, from.y);
    touch(engine::TouchPhase::moved, (from.x + to.x) / 2, (from.y + to.y) / 2);
    touch(engine::TouchPhase::ended, to.x, to.y);
    EXPECT_NEAR(point(1).x, 100, 1e-9);
    EXPECT_NEAR(point(1).y, -50, 1e-9);

    std::ifstream file(documents / "map37.json");
    ASSERT_TRUE(file.good()) << "the documents copy";
    const auto doc = nlohmann::json::parse(file);
    // The inverse of the placement rule x = domainX * width / 2: an x of 100 is stored as 200 /
    // width.
    EXPECT_NEAR(doc.at("domainX").get<double>(), 100 * 2 / s.picture.width, 1e-12);
    EXPECT_NEAR(doc.at("domainY").get<double>(), -50 * 2 / s.picture.height, 1e-12);
    EXPECT_EQ(doc.at("nodes").size(), 24u) << "the whole document";
    EXPECT_EQ(engine::readWholeFile(shipped), shippedBefore);

    // Building the screen again reads the position back, which shows that the documents copy wins
    // over the shipped one.
    openDomain();
    EXPECT_NEAR(point(1).x, 100, 1e-9);
    EXPECT_NEAR(point(1).y, -50, 1e-9);
}

TEST_F(DomainScreenTest, WhileThePanelIsOpenPointsDoNothingButTheTopBarAndNavigationWork)
{
    record("src.screenMap");
    // Opens the second point, so that its silence below comes from the open panel and not from a
    // lock.
    win("map11", 1);
    openDomain();
    openPanelOn(1);
    ASSERT_EQ(panel().map_name, "map11");
    // Copied by value, since the marker itself would move along with a hover and the comparison
    // would then prove nothing.
    const engine::Point marker{domain()->marker->x, domain()->marker->y};
    clickOn(point(2));
    EXPECT_EQ(panel().map_name, "map11");
    EXPECT_EQ(domain()->marker->x, marker.x) << "no hover either";
    EXPECT_EQ(domain()->marker->y, marker.y);

    const double sg = app.scaleGraphics;
    click(app.W / 2 - 120 * sg, 12 * sg); // the gold counter
    EXPECT_NE(openModalWindow(app), nullptr) << "the gold shop";
    clickOn(point(2));
    EXPECT_EQ(panel().map_name, "map11");
    // The same counter closes the shop again, which clears the window before the navigation button
    // is tried.
    click(app.W / 2 - 120 * sg, 12 * sg);
    EXPECT_EQ(openModalWindow(app), nullptr);

    click(app.W - 60 * sg, app.H - 30 * sg); // back
    EXPECT_TRUE(openOn("recorded src.screenMap"));
}

TEST_F(DomainScreenTest, APointClickedWhileThePanelClosesEndsWithThePanelOpenOnIt)
{
    win("map11", 1);
    openDomain();
    openPanelOn(1);
    clickOn(*panel().btn2); // close
    EXPECT_FALSE(panel().onScreen);
    // Lands in the middle of the closing animation, which takes up to 30 frames, as the end of
    // this test allows for it.
    frames(3);
    clickOn(point(2));
    EXPECT_TRUE(panel().onScreen);
    // Long enough for the interrupted close to have run out. If its steps were not cancelled, they
    // would hide or move the panel that has been opened again.
    frames(48);
    EXPECT_TRUE(panel().onScreen);
    EXPECT_EQ(panel().map_name, "map1");
    EXPECT_DOUBLE_EQ(panel().y, app.H / 2 - 30 * app.scaleGraphics) << "not slid away by the old close";
    EXPECT_DOUBLE_EQ(panel().backing->xScale, 1);
    EXPECT_DOUBLE_EQ(panel().btn1->alpha, 1);

    clickOn(*panel().btn2);
    frames(30);
    EXPECT_FALSE(panel().onScreen);
    // A finished close parks the panel above the screen, half a screen height over the top edge.
    EXPECT_DOUBLE_EQ(panel().y, -app.H / 2);
}

TEST_F(DomainScreenTest, TheLeaderArrivesOnItsBeamAndAnUnknownDomainIsTech)
{
    openDomain();
    // Lets the arrival finish; position, visibility and opacity are checked in their final state.
    frames(60);
    const double sg = app.scaleGraphics;
    // Over the picture and under the mission points.
    const std::shared_ptr<engine::Group> portrait = domain()->leader;
    ASSERT_NE(portrait, nullptr);
    EXPECT_EQ(portrait->parent(), domain()->leaderLayer.get());
    EXPECT_DOUBLE_EQ(portrait->x, 90 * sg);
    EXPECT_TRUE(portrait->isVisible);
    EXPECT_DOUBLE_EQ(portrait->alpha, 1);
    // The portrait is 900 units tall before scaling. It must fit the screen height and stand on
    // the bottom edge: at a scale of 0.5 it is 450 tall and its centre lies 225 above the bottom.
    EXPECT_LE(900 * portrait->yScale, app.H);
    EXPECT_DOUBLE_EQ(portrait->y, app.H - 900 * portrait->yScale / 2);

    openDomain("nowhere");
    EXPECT_EQ(domain()->domain, "tech");
    // The fallback is also written to the profile, so the unknown name is not kept there.
    EXPECT_EQ(app.login_obj.domain, "tech");
}

} // namespace game
