/*
 * Feeds hand-made SDL events to the input handler and checks what the runtime's listeners receive.
 * The fixture chains a manual clock, a runtime and the handler on top of it, so an event passes
 * from handle() through the runtime to touch, tap, mouse and key listeners. State carries over
 * between events: a held button turns a motion from a move into a drag, and a cancelled touch
 * hears nothing of a later release.
 */
#include "engine/display/Rect.h"
#include "engine/platform/sdl/SdlInput.h"

#include <gtest/gtest.h>

using namespace engine;
using engine::sdl::keyNameFor;

// Two SDL keys may share a name, as both Enter keys do, and SDL's unknown key gives an empty
// string.
TEST(SdlInputTest, KeyNamesAreTheGamesNames)
{
    const std::pair<SDL_Keycode, const char*> table[] = {
        {SDLK_a, "a"},
        {SDLK_z, "z"},
        {SDLK_0, "0"},
        {SDLK_9, "9"},
        {SDLK_LEFT, "left"},
        {SDLK_DOWN, "down"},
        {SDLK_LSHIFT, "leftShift"},
        {SDLK_ESCAPE, "escape"},
        {SDLK_SPACE, "space"},
        {SDLK_RETURN, "enter"},
        {SDLK_KP_ENTER, "enter"},
        {SDLK_BACKSPACE, "deleteBack"},
        {SDLK_F5, "f5"},
        {SDLK_AC_BACK, "back"},
        {SDLK_UNKNOWN, ""},
    };
    for (const auto& [key, name] : table) EXPECT_EQ(keyNameFor(key), name) << SDL_GetKeyName(key);
}

class SdlInputEventsTest : public testing::Test
{
protected:
    // Members are built in this order: the runtime needs the clock and the input needs the
    // runtime.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    Runtime rt{clock};
    sdl::SdlInput input{rt};

    void mouseButton(Uint32 type, Uint8 button, int x, int y)
    {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        input.handle(e);
    }
    void motion(int x, int y)
    {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        input.handle(e);
    }
};

TEST_F(SdlInputEventsTest, LeftButtonIsTheFingerAndEveryMouseEventIsReported)
{
    auto button = rt.stage().add<Rect>(50, 50);
    button->x = button->y = 100;
    std::vector<std::string> touches;
    int taps = 0;
    // The comma expression records the phase and then returns true.
    button->addTouchListener(
        [&](const TouchEvent& e) { return touches.push_back(touchPhaseName(e.phase)), true; });
    button->addTapListener([&](const TapEvent&) { return ++taps, true; });
    std::vector<MouseEvent> mice;
    rt.addMouseListener([&](const MouseEvent& e) { mice.push_back(e); });

    // The button covers 75..125 both ways, so these points all hit it. The first motion, with
    // nothing pressed, and the right press add no touch phase, but both reach the mouse listener.
    motion(100, 100);
    mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 100);
    motion(103, 101);
    mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 103, 101);
    mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 103, 101);
    EXPECT_EQ(touches, (std::vector<std::string>{"began", "moved", "ended"}));
    EXPECT_EQ(taps, 1);
    ASSERT_EQ(mice.size(), 5u);
    EXPECT_EQ(mice[0].type, MouseEvent::Type::move);
    EXPECT_EQ(mice[2].type, MouseEvent::Type::drag);
    EXPECT_TRUE(mice[3].isSecondaryButtonDown);
    EXPECT_TRUE(mice[3].isPrimaryButtonDown);
    EXPECT_FALSE(mice[4].isPrimaryButtonDown);
    EXPECT_TRUE(mice[4].isSecondaryButtonDown) << "the right button is still held";

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = 1.5f;
    input.handle(wheel);
    EXPECT_EQ(mice.back().type, MouseEvent::Type::scroll);
    // 1.5 is exact in float and double, so plain equality works.
    EXPECT_EQ(mice.back().scrollY, 1.5);
}

TEST_F(SdlInputEventsTest, KeysResizeFocusLossAndQuit)
{
    std::vector<std::string> keys;
    rt.addKeyListener([&](const KeyEvent& e) { return keys.push_back(e.keyName + "/" + e.phase), false; });
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_LSHIFT;
    input.handle(key);
    key.key.repeat = 1;
    input.handle(key); // auto-repeat is not a new press
    key.type = SDL_KEYUP;
    key.key.repeat = 0;
    input.handle(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"leftShift/down", "leftShift/up"}));

    SDL_Event win{};
    win.type = SDL_WINDOWEVENT;
    win.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    win.window.data1 = 1600;
    win.window.data2 = 900;
    input.handle(win);
    EXPECT_EQ(rt.width(), 1600);
    EXPECT_EQ(rt.height(), 900);

    std::vector<std::string> phases;
    rt.addTouchListener([&](const TouchEvent& e) { return phases.push_back(touchPhaseName(e.phase)), true; });
    // The focus loss comes between press and release, so the touch ends as cancelled and the
    // release finds no touch left to end.
    mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10);
    win.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    input.handle(win);
    mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 10);
    EXPECT_EQ(phases, (std::vector<std::string>{"began", "cancelled"})) << "no ended after a cancel";

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // A false result from handle() is how a quit event is told to the caller.
    EXPECT_FALSE(input.handle(quit));
}
