/*
 * Runs the debug overlay on a live runtime with a known number of listeners and compares its lines
 * with counts taken independently. The order of steps matters: the key listeners are added before
 * the overlay, and two of them are removed only after the first reading, so that the current value
 * and the peak come apart.
 */
#include "game/lib/DebugOverlay.h"

#include "engine/display/Text.h"
#include "game/shell/App.h"
#include "tests/engine/runtime/RuntimeFixture.h"

namespace {

class DebugOverlayTest : public RuntimeFixture
{
};

TEST_F(DebugOverlayTest, ExistsOnlyWithTheDebugOptionAndCountsListenersAndState)
{
    EXPECT_FALSE(game::newProfiling(false, rt, rt.stage(), {}));
    EXPECT_EQ(rt.listenerCount(), 0u);

    game::App app;
    std::vector<engine::ListenerId> extra;
    for (int i = 0; i < 3; ++i)
        extra.push_back(rt.addKeyListener([](const engine::KeyEvent&) { return false; }));
    // The callback holds app by reference, so app must outlive the overlay.
    auto overlay = game::newProfiling(true, rt, rt.stage(), {{}, [&] { return game::countAppState(app); }});
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->panel()->x, rt.width() - 140);
    EXPECT_EQ(overlay->panel()->y, 75);
    EXPECT_EQ(overlay->line(3).text(), "---");

    frames(25);
    EXPECT_EQ(overlay->line(0).text().rfind("fps: ", 0), 0u);
    EXPECT_EQ(overlay->line(2).text(), "tex: 0/0") << "the renderer reports no texture memory yet";
    const auto g = std::to_string(game::countAppState(app));
    EXPECT_EQ(overlay->line(3).text(), "G: " + g + "/" + g);
    EXPECT_EQ(overlay->line(4).text(), "L: 4/4") << "three key listeners and the panel's own";
    EXPECT_NE(overlay->line(1).text().find("core: "), std::string::npos);

    rt.removeListener(extra[0]);
    rt.removeListener(extra[1]);
    frames(24);
    // Four listeners less two leaves 2 as the current value, while the peak keeps the 4 from the
    // first update.
    EXPECT_EQ(overlay->line(4).text(), "L: 2/4");

    const long long before = game::countAppState(app);
    app.login_obj.items["commander_l3"] = 1;
    EXPECT_EQ(game::countAppState(app), before + 1) << "a profile counter is an entry of the shared state";

    overlay.reset();
    // The one listener left is extra[2].
    EXPECT_EQ(rt.listenerCount(), 1u) << "the panel's frame listener goes with it";
}

} // namespace
