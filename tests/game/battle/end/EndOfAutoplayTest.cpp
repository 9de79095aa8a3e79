// The whole game headless, as `--headless --map map37 --autoplay` runs it: the autoplayed battle
// ends through the same end of battle, and taps lead through its pages out of the battle.

#include "engine/Log.h"
#include "engine/runtime/Runtime.h"
#include "game/battle/end/EndOverlay.h"
#include "game/battle/screenGame.h"
#include "game/lib/NumberText.h"
#include "game/lib/ombrelLang.h"
#include "game/screens/Screens.h"
#include "game/shell/App.h"
#include "game/shell/startup/Startup.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// Runs the game from startGame() to stopGame() on a virtual clock, with no fixture in between. The
// autoplayed battle is stepped until the app reports it decided; the overlay is then checked
// against the battle's own statistics, and taps turn its pages until the domain screen is current.
// Each wait has a frame limit, so a battle or page that hangs fails the test instead of blocking
// it.
TEST(EndOfAutoplayTest, AnAutoplayedBattleOnMap37EndsOnTheOverlayAndTapsLeadOut)
{
    const engine::QuietLog quiet;
    const test::TestFolder folder("autoplay");
    engine::Runtime rt(std::make_shared<engine::VirtualClock>());
    engine::LogCapture log;
    {
        // The block ends the App while the runtime it points to, the log capture and the folder
        // still exist.
        App app;
        app.resourcesDir = OD_RESOURCES;
        app.documentsDir = folder.path();
        app.headless = true;
        app.startMap = "map37";
        app.autoplay = true;
        app.runtime = &rt;
        registerScreens(app);
        startGame(app);
        for (int i = 0; i < 20000 && !app.battleDecided(); ++i) rt.step();
        ASSERT_TRUE(app.battleDecided()) << "the autoplayed battle did not end within 20000 frames";

        ScreenObj* screen = app.director.getCurrHandler();
        ASSERT_TRUE(screen && screen->numChildren());
        // The shared pointer keeps the battle alive while the taps lead away from its screen,
        // which the overlay reference below relies on.
        const auto battle = std::dynamic_pointer_cast<screenGame>(screen->child(0));
        ASSERT_TRUE(battle && battle->end_mc);
        EndOverlay& overlay = *battle->end_mc;
        EXPECT_EQ(overlay.parent(), battle->facemc.get());
        const bool won = app.battleOutcome->result == "win";
        EXPECT_EQ(overlay.title->text(), get_txt(app.language, won ? "congratulation" : "defeat"));
        // A missing star count becomes -1, which fits neither a win (1 to 3) nor a loss (0).
        const int stars = battle->stats.stars.value_or(-1);
        EXPECT_TRUE(won ? stars >= 1 && stars <= 3 : stars == 0) << stars;

        // Both sides fought: each panel shows the side's own losses, as the battle counted them.
        for (const EndSidePanel* panel : {overlay.panels[0].get(), overlay.panels[1].get()}) {
            SCOPED_TRACE(panel->side);
            const double lost = BattleStats::of(battle->stats.lost, panel->side);
            EXPECT_GT(lost, 0);
            // Losses are counted in fractions and shown rounded down.
            EXPECT_EQ(panel->lostText->text(), formatNumber(std::floor(lost)));
        }

        // Taps made while the experience counts run do not turn the page at once, so the fade and
        // the counts have to end first.
        for (int i = 0; i < 24 * 10 && !(overlay.fadedIn() && overlay.event_counter < 1); ++i) rt.step();
        EXPECT_EQ(overlay.event_counter, 0) << "the counts ended";
        // Kept before the taps, because the loop goes on stepping frames after the battle was
        // decided and those must not be added to its figures.
        const long long frames = app.battleOutcome->frames;
        for (int i = 0; i < 20 && overlay.page_id < 3; ++i) {
            rt.tap(rt.width() / 2, rt.height() / 2);
            rt.step();
        }
        EXPECT_EQ(overlay.page_id, 3);
        // The current screen is asked for anew in each round, since the switch replaces it.
        for (int i = 0; i < 40 && app.director.getCurrHandler()->name != "domain"; ++i) rt.step();
        EXPECT_EQ(app.director.getCurrHandler()->name, "domain")
            << "map37 names no domain: the way out is the domain screen";
        EXPECT_EQ(app.battleOutcome->frames, frames) << "the exit line keeps the battle's own figures";
        // The game is stopped while the app and its runtime are both still there.
        stopGame(app);
    }
}

} // namespace
} // namespace game
