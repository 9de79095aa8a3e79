// What overlaps or is cut off on the campaign screens, measured on the real screens at the
// window sizes players use, with the real fonts.

#include "game/battle/hud/BattleHud.h"
#include "game/battle/hud/OptionButton.h"
#include "game/battle/screenGame.h"
#include "game/screens/armory/screenArmory.h"
#include "game/screens/barrack/screenBarrack.h"
#include "game/screens/domain/MissionPoint.h"
#include "game/screens/domain/screenDomain.h"
#include "game/screens/headquarters/screenHQ.h"
#include "game/screens/map/DomainEntry.h"
#include "game/screens/map/screenMap.h"
#include "game/screens/story/screenStory.h"
#include "game/shell/gui/TextButton.h"
#include "game/shell/loader/Loader.h"
#include "game/shell/tv/TvPanel.h"
#include "tests/game/screens/ScreensFixture.h"
#include "tests/game/support/LayoutBoxes.h"
#include "tests/game/support/PictureFixture.h"

#include <cstdlib>

namespace game {

namespace {

using test::overlaps;

class ScreenLayoutTest : public test::Pictures<test::ScreensFixture>
{
protected:
    ScreenLayoutTest() { useShippedMissionLists(); }

    // The window takes the size; the shell picks the scale from its ladder and rebuilds the menu.
    void resizeTo(double w, double h)
    {
        runtime.resize(w, h);
        frames(80);
        ASSERT_EQ(app.W, w);
    }
    static engine::Bounds screenBox(const App& a) { return {0, 0, a.W, a.H}; }

    // The box of the screen caption (name, version, scale) on the current screen.
    engine::Bounds captionBox() const
    {
        engine::Bounds box;
        for (const auto& t : test::shownTexts(*current()))
            if (t.text.rfind("v" + app.options.optionsVersion, 0) == 0)
                for (const auto& line : t.object->parent()->children()) {
                    const engine::Bounds b = line->contentBounds();
                    box.add(engine::Point{b.xMin, b.yMin});
                    box.add(engine::Point{b.xMax, b.yMax});
                }
        return box;
    }
    std::shared_ptr<screenGame> openBattle(const std::string& map)
    {
        show_game(app, map);
        EXPECT_TRUE(openOn("game", 300));
        const ScreenObj* screen = current();
        return screen && !screen->children().empty()
                   ? std::dynamic_pointer_cast<screenGame>(screen->children().front())
                   : nullptr;
    }
};

struct WindowSize
{
    double w, h;
};

} // namespace

// Every domain's caption and percentage stand clear of the other domains' cards and texts, and
// of the navigation column, in all four languages; the cards stay on the screen.
TEST_F(ScreenLayoutTest, WorldMapCardsAndCaptionsStandApart)
{
    for (const char* map : {"map11", "map1"}) win(map, 2);
    for (const WindowSize size : {WindowSize{1280, 720}, WindowSize{1920, 1080}, WindowSize{800, 600}}) {
        resizeTo(size.w, size.h);
        for (const char* lang : {"en", "ru", "ko", "jp"}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(size.w)) + "x" + lang);
            app.language.setLanguage(lang);
            show_map(app);
            ASSERT_TRUE(openOn("map"));
            keepShot(std::string("layout_map_") + std::to_string(static_cast<int>(size.w)) + "_" + lang);
            const auto map = currentAs<ScreenMap>();
            std::vector<engine::Bounds> navigation;
            for (const auto& b : map->navLayer->children()) navigation.push_back(b->contentBounds());
            for (const auto& [id, entry] : map->entries) {
                std::vector<engine::Bounds> words{entry->caption->contentBounds()};
                if (entry->line2 && !entry->line2->text.empty())
                    words.push_back(entry->line2->contentBounds());
                EXPECT_TRUE(test::inside(entry->contentBounds(), screenBox(app))) << id << " is cut off";
                for (const auto& [other, next] : map->entries) {
                    if (other == id) continue;
                    for (const auto& w : words)
                        EXPECT_FALSE(overlaps(w, next->contentBounds()))
                            << id << "'s text " << test::describe(w) << " is covered by " << other << " "
                            << test::describe(next->contentBounds());
                }
                for (const auto& nav : navigation)
                    EXPECT_FALSE(overlaps(entry->contentBounds(), nav)) << id << " under the navigation";
            }
        }
    }
}

// The story's domain backdrop reaches every edge of the window at the sizes of the scale
// ladder (landscape windows), with no black band left at the top.
TEST_F(ScreenLayoutTest, StoryBackdropCoversTheWindow)
{
    for (const WindowSize size :
         {WindowSize{800, 600}, WindowSize{1024, 768}, WindowSize{1280, 720}, WindowSize{1280, 1024},
          WindowSize{1366, 768}, WindowSize{1600, 900}, WindowSize{1920, 1080}, WindowSize{2560, 1440},
          WindowSize{2560, 1600}, WindowSize{3840, 2160}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(size.w)) + "x" +
                     std::to_string(static_cast<int>(size.h)));
        resizeTo(size.w, size.h);
        show_intro(app, "jungle");
        ASSERT_TRUE(openOn("story"));
        const auto story = currentAs<screenStory>();
        ASSERT_FALSE(story->backdrop->children().empty());
        const engine::Bounds picture = story->backdrop->children().front()->contentBounds();
        EXPECT_TRUE(test::inside(screenBox(app), picture, 0))
            << "backdrop " << test::describe(picture) << " at scale " << app.scaleGraphics;
    }
}

// The headquarters' bottom panel speaks of the chosen commander before anything is hovered; the
// barrack's fourteen swatches stand apart in their two rows.
TEST_F(ScreenLayoutTest, TheHeadquartersPanelAndTheBarrackSwatches)
{
    show_hq(app);
    ASSERT_TRUE(openOn("headquarters"));
    const auto hq = currentAs<screenHQ>();
    EXPECT_EQ(hq->nameText->text(), get_txt(app.language, "commander_name_" + app.login_obj.light));
    EXPECT_EQ(hq->descText->text(), get_txt(app.language, "commander_hint_" + app.login_obj.light));

    for (const double scale : {1.5, 2.0, 3.0}) {
        app.scaleGraphics = scale;
        show_barrack(app);
        ASSERT_TRUE(openOn("barrack"));
        const auto barrack = currentAs<screenBarrack>();
        ASSERT_EQ(barrack->swatches.size(), 14u);
        for (std::size_t i = 0; i < barrack->swatches.size(); ++i)
            for (std::size_t j = i + 1; j < barrack->swatches.size(); ++j)
                EXPECT_FALSE(overlaps(barrack->swatches[i]->group->contentBounds(),
                                      barrack->swatches[j]->group->contentBounds(), 0))
                    << "scale " << scale << ": swatches " << i << " and " << j << " overlap";
    }
}

// The curtain's "loading" does not show through the story's first line while it fades out.
TEST_F(ScreenLayoutTest, TheCurtainLeavesNoLoadingWordOverTheNewScreen)
{
    const std::string loading = get_txt(app.language, "loading");
    show_intro(app, "jungle");
    ASSERT_TRUE(framesUntil(60, [&] { return current() && current()->name == "story"; }));
    for (int i = 0; i < 40; ++i) {
        for (const auto& t : test::shownTexts(runtime.stage()))
            ASSERT_NE(t.text, loading) << "frame " << i << " of the fade-out at " << test::describe(t.box);
        frames(1);
    }
}

// Every object under `root` in drawing order.
void drawingOrder(const engine::DisplayObject& object, std::vector<const engine::DisplayObject*>& out)
{
    out.push_back(&object);
    if (auto* g = dynamic_cast<const engine::Group*>(&object))
        for (const auto& c : g->children()) drawingOrder(*c, out);
}
std::ptrdiff_t placeIn(const std::vector<const engine::DisplayObject*>& order, const engine::DisplayObject* o)
{
    return std::find(order.begin(), order.end(), o) - order.begin();
}

// The domain screen: the navigation buttons cover no mission point, the leader stands behind the
// points, and the titles stay readable.
TEST_F(ScreenLayoutTest, DomainPointsStandClearOfTheButtonsAndInFrontOfTheLeader)
{
    app.options.options_cheats = true; // every point open, with its title
    app.rules.domains.at("jungle").maps = {11, 1, 2, 4, 7};
    for (const WindowSize size : {WindowSize{1280, 720}, WindowSize{800, 600}, WindowSize{1920, 1080}}) {
        for (const char* lang : {"en", "ru"}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(size.w)) + lang);
            resizeTo(size.w, size.h);
            app.language.setLanguage(lang);
            show_domain(app, "jungle");
            ASSERT_TRUE(openOn("domain"));
            frames(48); // the leader has landed
            keepShot("layout_domain_" + std::to_string(static_cast<int>(size.w)) + lang);
            const auto domain = currentAs<ScreenDomain>();
            ASSERT_TRUE(domain->leader);
            std::vector<const engine::DisplayObject*> order;
            drawingOrder(runtime.stage(), order);
            ASSERT_EQ(domain->points.size(), 5u);
            for (const auto& point : domain->points) {
                const engine::Bounds title = point->title->contentBounds();
                for (const auto& child : domain->frontLayer->children())
                    if (auto button = std::dynamic_pointer_cast<TextButton>(child)) {
                        EXPECT_FALSE(overlaps(title, button->contentBounds()))
                            << point->map_name << "'s title under a navigation button";
                        EXPECT_FALSE(overlaps(point->pointPicture->contentBounds(), button->contentBounds()))
                            << point->map_name << " under a navigation button";
                    }
                EXPECT_LT(placeIn(order, domain->leader.get()), placeIn(order, point->title.get()))
                    << "the leader covers " << point->map_name;
            }
        }
    }
}

// Every domain's mission titles read at 14 px or more on the smallest window, stay on the
// screen and keep apart from one another, in a language of short words and in one of long ones.
TEST_F(ScreenLayoutTest, MissionTitlesReadAndKeepApartOnEveryDomain)
{
    app.options.options_cheats = true; // every point open, with its title
    scanMapsIntoDomains(app); // the whole campaign, as the game opens it
    for (const WindowSize size : {WindowSize{800, 600}}) {
        resizeTo(size.w, size.h);
        for (const char* lang : {"en", "ru"}) {
            app.language.setLanguage(lang);
            for (const auto& [id, row] : app.rules.domains) {
                if (row.maps.empty()) continue;
                SCOPED_TRACE(std::to_string(static_cast<int>(size.w)) + lang + " " + id);
                show_domain(app, id);
                ASSERT_TRUE(openOn("domain"));
                frames(2);
                const auto domain = currentAs<ScreenDomain>();
                for (const auto& point : domain->points) {
                    const engine::Bounds title = point->title->contentBounds();
                    EXPECT_GE(point->title->getSize() * domain->pointScale * domain->f, 14)
                        << point->map_name << "'s title is too small to read";
                    EXPECT_TRUE(title.xMin >= 0 && title.xMax <= app.W && title.yMin >= 0)
                        << point->map_name << "'s title leaves the screen";
                }
                for (std::size_t i = 0; i < domain->points.size(); ++i)
                    for (std::size_t k = i + 1; k < domain->points.size(); ++k)
                        EXPECT_FALSE(overlaps(domain->points[i]->title->contentBounds(),
                                              domain->points[k]->title->contentBounds()))
                            << domain->points[i]->map_name << "'s title meets " << domain->points[k]->map_name
                            << "'s";
                keepShot("titles_" + id + "_" + lang);
            }
        }
    }
}

// The help window's page names end before the page marker, in every language.
TEST_F(ScreenLayoutTest, HelpPageNamesStandClearOfTheMarker)
{
    for (const char* lang : {"en", "ru", "ko", "jp"}) {
        SCOPED_TRACE(lang);
        app.language.setLanguage(lang);
        const auto battle = openBattle("map11");
        ASSERT_TRUE(battle && battle->hooks.showHelp);
        battle->hooks.showHelp(2);
        frames(2);
        keepShot(std::string("layout_help_") + lang);
        std::vector<test::TextBox> names;
        engine::Bounds marker;
        for (const auto& t : test::shownTexts(runtime.stage()))
            for (int i = 1; i <= 5; ++i)
                if (t.text == get_txt(app.language, "kv27_help_name_" + std::to_string(i)))
                    names.push_back(t);
        ASSERT_EQ(names.size(), 5u);
        const double markerLeft = app.W / 2 - 160 * app.scaleGraphics;
        for (const auto& n : names)
            EXPECT_LT(n.box.xMax, markerLeft) << "\"" << n.text << "\" touches the marker";
    }
}

// The armory's demonstration panel, its staged units and their strengths stand below the upgrade
// cells and their badges.
TEST_F(ScreenLayoutTest, TheArmoryPanelStandsBelowTheUpgrades)
{
    for (const WindowSize size : {WindowSize{1280, 720}, WindowSize{800, 600}, WindowSize{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(size.w)));
        resizeTo(size.w, size.h);
        show_armory(app);
        ASSERT_TRUE(openOn("armory"));
        keepShot("layout_armory_" + std::to_string(static_cast<int>(size.w)));
        const auto armory = currentAs<screenArmory>();
        const engine::Bounds panel = armory->tv->contentBounds();
        for (const auto& column : armory->columns)
            for (const UpgradeCell& cell : column->cells)
                EXPECT_FALSE(overlaps(panel, cell.group->contentBounds()))
                    << "the panel " << test::describe(panel) << " over an upgrade of " << column->spell << " "
                    << test::describe(cell.group->contentBounds());
    }
}

// The screen caption keeps the top-left corner: the battle's option buttons stand below it, the
// barrack's skills list too; the commander radio leaves the option row uncovered on a narrow window.
TEST_F(ScreenLayoutTest, TheCaptionAndTheRadioLeaveTheOptionButtonsAndListsClear)
{
    app.options.options_cheats = true; // the longest option row, with the quake
    for (const WindowSize size : {WindowSize{1280, 720}, WindowSize{800, 600}, WindowSize{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(size.w)));
        resizeTo(size.w, size.h);
        const auto battle = openBattle("map11");
        ASSERT_TRUE(battle);
        const engine::Bounds caption = captionBox();
        ASSERT_FALSE(caption.isEmpty());
        const BattleHud& hud = battle->hud;
        auto radio = commanderRadioIn(*battle, "Hold the bridge.");
        const std::vector<std::shared_ptr<OptionButton>> row{hud.option_menu_btn, hud.option_zoom_btn,
                                                             hud.option_help_btn, hud.option_lock_btn,
                                                             hud.option_sent_btn, hud.option_quake_btn};
        for (const auto& button : row) {
            ASSERT_TRUE(button);
            EXPECT_FALSE(overlaps(button->contentBounds(), caption))
                << "option " << button->icon << " " << test::describe(button->contentBounds())
                << " under the caption " << test::describe(caption);
            EXPECT_FALSE(overlaps(button->contentBounds(), radio->contentBounds()))
                << "option " << button->icon << " under the radio " << test::describe(radio->contentBounds());
        }
        for (const auto& counter : {battle->squadstxt, battle->populationtxt, battle->hivestxt}) {
            EXPECT_FALSE(overlaps(counter->contentBounds(), radio->contentBounds()))
                << "a counter under the radio";
            EXPECT_FALSE(overlaps(counter->contentBounds(), caption)) << "a counter under the caption";
        }
        keepShot("layout_battle_" + std::to_string(static_cast<int>(size.w)));
    }
    resizeTo(1280, 720);
    // With the whole world shown (zoom 0.625), the counters leave the hives of the first maps clear.
    for (const char* map : {"map11", "map1", "map2", "map4", "map7"}) {
        SCOPED_TRACE(map);
        const auto battle = openBattle(map);
        ASSERT_TRUE(battle);
        if (!app.login_obj.option_zoom) battle->hud.option_zoom_btn->act();
        ASSERT_DOUBLE_EQ(app.gameScale, 0.625);
        for (const auto& counter : {battle->squadsico, battle->squadstxt, battle->populationico,
                                    battle->populationtxt, battle->hivesico, battle->hivestxt})
            for (const auto& node : battle->nodes)
                if (node->utype == "hive" && node->view)
                    EXPECT_FALSE(overlaps(counter->contentBounds(), node->view->contentBounds()))
                        << "a counter " << test::describe(counter->contentBounds()) << " over a hive "
                        << test::describe(node->view->contentBounds());
        keepShot(std::string("layout_zoomed_") + map);
    }
    show_barrack(app);
    ASSERT_TRUE(openOn("barrack"));
    const auto barrack = currentAs<screenBarrack>();
    EXPECT_FALSE(overlaps(barrack->summary->contentBounds(), captionBox()))
        << "skills " << test::describe(barrack->summary->contentBounds()) << " under the caption "
        << test::describe(captionBox());
}

} // namespace game
