/*
 * Gives the panel tests an App joined to a Runtime that moves only when a test steps it. The
 * constructor registers the fixture sheets, attaches the sprites to the runtime and puts an owner
 * on the stage. A test then makes panels with panel() and passes time with frame(), frames() or
 * framesUntil().
 */
#pragma once

// A demonstration panel on a test screen, with fixture sheets whose sequences have known frame
// counts (40 ms a frame, no images), on a manual clock.

#include "battle/FixtureSheets.h"
#include "engine/Log.h"
#include "engine/runtime/Runtime.h"
#include "game/shell/App.h"
#include "game/shell/director/ScreenObj.h"
#include "game/shell/tv/TvPanel.h"
#include "support/StepUntil.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

namespace game::test {

// At 40 ms a frame, idle lasts 200 ms and each sequence that uses the second count lasts 120 ms.
inline constexpr int kUnitIdleFrames = 5, kUnitOnceFrames = 3;

class TvFixture : public testing::Test
{
protected:
    TvFixture()
    {
        folder.holdFoldersOf(app);
        app.runtime = &rt;
        const std::vector<std::pair<std::string, int>> unit = {{"idle", kUnitIdleFrames},
                                                               {"moving", 4},
                                                               {"fly", 2},
                                                               {"takeoff", kUnitOnceFrames},
                                                               {"landing", kUnitOnceFrames},
                                                               {"special", kUnitOnceFrames},
                                                               {"exploded", kUnitOnceFrames}};
        // cyclope140 gets no sheet here, and the superarmor test relies on that to see the base
        // unit's sheet used instead.
        for (const char* id : {"l1", "l5", "cyclope100"})
            EXPECT_TRUE(fixtures::registerSheet(app, id, "sprites2", unit));
        EXPECT_TRUE(fixtures::registerSheet(app, "stuff4", "sprites1",
                                            {{"spawn_body_1", 9},
                                             {"tesla_charge", 3},
                                             {"upgrade", 4},
                                             {"select_half", 3},
                                             {"select_off", 3},
                                             {"attack_over", 3},
                                             {"attack_off", 3},
                                             {"ice_on", 2},
                                             {"ice_off", 2}}));
        app.sprites.attach(rt);
        owner = std::make_shared<ScreenObj>();
        rt.stage().insert(owner);
    }

    // Each call makes another panel on the same owner, whose dead flag is passed along so that the
    // panel stops with it.
    std::shared_ptr<TvPanel> panel() { return addTV(app, *owner, deadFlagOf(owner), 640, 500); }

    void frame()
    {
        // The clock moves first, so that the step sees one frame's time gone by.
        clock->advance(engine::kFrameMs);
        rt.step();
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i) frame();
    }
    // Runs frames until the condition holds, at most `limit`; true when it held.
    template <class Condition> bool framesUntil(int limit, Condition holds)
    {
        // The condition is asked before the first frame, so one that already holds runs no frame.
        return test::stepUntil(
            limit, [this] { frame(); }, holds);
    }

    TestFolder folder{"tv"};
    App app;
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    // Built from the clock, so it must be declared after it. Being declared after app, it is also
    // destroyed before it.
    engine::Runtime rt{clock};
    engine::LogCapture log;
    std::shared_ptr<ScreenObj> owner;
};

} // namespace game::test
