/*
 * Drives a runtime by hand and checks what reaches its listeners: frame events, keys, mouse,
 * resizes and opened links. Time moves only when a test advances the manual clock, or by one fixed
 * frame per step with the virtual clock. Listeners append to local vectors, whose order then shows
 * who was called and when.
 */
#include "RuntimeFixture.h"
#include "engine/Log.h"
#include "engine/display/Rect.h"

using namespace engine;

class RuntimeTest : public RuntimeFixture
{
};

TEST_F(RuntimeTest, FrameEventsCarryTimeAndDt)
{
    std::vector<FrameEvent> seen;
    rt.addFrameListener([&](const FrameEvent& e) { seen.push_back(e); });
    frame(100);
    frame(40);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].time, 100);
    EXPECT_EQ(seen[0].dt, 100) << "the first frame counts from the runtime's start";
    EXPECT_EQ(seen[1].time, 140);
    EXPECT_EQ(seen[1].dt, 40);
    // Frame numbers start at 0, so the second event carries 1.
    EXPECT_EQ(seen[1].frame, 1);
    EXPECT_EQ(rt.systemTimer(), 140);
}

TEST(VirtualClockTest, FramesAreExactlyOneTwentyFourthOfASecond)
{
    Runtime rt(std::make_shared<VirtualClock>());
    double lastDt = 0;
    rt.addFrameListener([&](const FrameEvent& e) { lastDt = e.dt; });
    for (int i = 0; i < 240; ++i) rt.step();
    // 240 frames at 24 per second are 10 s. The comparison is exact on purpose: 1000/24 has no
    // exact double, so summing it frame by frame could build up an error.
    EXPECT_EQ(rt.systemTimer(), 10000.0) << "no drift after ten seconds of frames";
    EXPECT_NEAR(lastDt, 1000.0 / 24, 1e-9);
}

TEST_F(RuntimeTest, ListenersMayRemoveAndAddListenersWhileCalled)
{
    std::vector<std::string> calls;
    // Captured by reference because an id is known only after addFrameListener returns, and
    // `victim` is assigned after the first listener has been created.
    ListenerId self = 0, victim = 0;
    self = rt.addFrameListener([&](const FrameEvent&) {
        calls.push_back("self");
        rt.removeListener(self);
        rt.removeListener(victim);
        rt.addFrameListener([&](const FrameEvent&) { calls.push_back("added"); });
    });
    victim = rt.addFrameListener([&](const FrameEvent&) { calls.push_back("victim"); });
    rt.addFrameListener([&](const FrameEvent&) { calls.push_back("last"); });

    frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "last"}))
        << "a listener removed before its turn is skipped; one added waits for the next dispatch";
    // The first frame removed "self" and "victim" and put "added" at the end of the list. As
    // "self" is gone, no second "added" is registered.
    calls.clear();
    frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"last", "added"}));
    // Removing an id that is already gone reports false.
    EXPECT_FALSE(rt.removeListener(self));
}

TEST_F(RuntimeTest, KeyMouseAndResizeReachRuntimeListeners)
{
    std::vector<std::string> keys;
    // The return value claims the key. key() returns true if a listener claimed it, yet a claim
    // does not keep the key from the listeners after it.
    rt.addKeyListener([&](const KeyEvent& e) {
        keys.push_back(e.keyName + "/" + e.phase);
        return e.keyName == "escape";
    });
    rt.addKeyListener([&](const KeyEvent&) {
        keys.push_back("second");
        return false;
    });
    EXPECT_TRUE(rt.key({"escape", "down"}));
    EXPECT_FALSE(rt.key({"leftShift", "up"}));
    EXPECT_EQ(keys, (std::vector<std::string>{"escape/down", "second", "leftShift/up", "second"}))
        << "every key listener hears every key";

    double scroll = 0;
    rt.addMouseListener([&](const MouseEvent& e) { scroll += e.scrollY; });
    MouseEvent wheel;
    wheel.type = MouseEvent::Type::scroll;
    wheel.scrollY = -2;
    rt.mouse(wheel);
    EXPECT_EQ(scroll, -2);

    ResizeEvent got;
    rt.addResizeListener([&](const ResizeEvent& e) { got = e; });
    rt.resize(1920, 1080);
    EXPECT_EQ(got.width, 1920);
    EXPECT_EQ(rt.width(), 1920);
    EXPECT_EQ(rt.height(), 1080);
}

TEST_F(RuntimeTest, WallClockIsInjectable)
{
    // 1.6e9 seconds after the epoch falls in September 2020, so a clock that counts from process
    // start would fail here.
    EXPECT_GT(rt.now(), 1.6e9) << "seconds since the epoch by default";
    rt.setWallClock([] { return 1234.5; });
    EXPECT_EQ(rt.now(), 1234.5);
}

TEST_F(RuntimeTest, WebLinksOpenOnlyThroughTheInstalledOpener)
{
    // Must exist before the first openURL call to catch its log line.
    LogCapture logs;
    EXPECT_FALSE(rt.openURL("https://example.org/a")) << "nothing opens without an opener (headless)";
    EXPECT_TRUE(logs.contains("https://example.org/a"));

    std::vector<std::string> opened;
    // Captured by reference, so the one installed opener can be switched from success to failure;
    // openURL passes its answer on.
    bool works = true;
    rt.setUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return works;
    });
    EXPECT_TRUE(rt.openURL("https://example.org/b"));
    works = false;
    EXPECT_FALSE(rt.openURL("https://example.org/c"));
    EXPECT_TRUE(logs.contains("openURL: failed: https://example.org/c"));
    // The first link is absent: a request made before an opener is installed is not kept for
    // later.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/b", "https://example.org/c"}));
}
