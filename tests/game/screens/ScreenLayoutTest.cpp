// What overlaps or is cut off on the campaign screens, measured on the real screens at the
// window sizes players use, with the real fonts.

#include "game/screens/map/DomainEntry.h"
#include "game/screens/map/screenMap.h"
#include "game/screens/story/screenStory.h"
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
    void keepShot(const std::string& name)
    {
        const char* dir = std::getenv("OD_SHOT_DIR");
        if (!dir) return;
        engine::sdl::SurfaceTarget target(static_cast<int>(app.W), static_cast<int>(app.H));
        target.render(runtime.stage(), *text);
        target.savePng(std::string(dir) + "/" + name + ".png");
    }
    static engine::Bounds screenBox(const App& a) { return {0, 0, a.W, a.H}; }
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
    for (const WindowSize size : {WindowSize{1280, 720}, WindowSize{1920, 1080}}) {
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

} // namespace game
