/*
 * Checks two pure calculations of the startup: the graphics scale chosen for a window size, and
 * the flags derived from a build's name. Both run through tables of worked values and need no
 * running game.
 */
#include "game/shell/startup/BuildOptions.h"

#include <gtest/gtest.h>

namespace game {

TEST(ScaleLadderTest, WorkedValues)
{
    struct Case
    {
        double w, h, expected;
    };
    // The orientation matters: 1280x1024 gives 2.5, but the same sides swapped give 3.
    const Case cases[] = {
        {800, 480, 1.6}, {1280, 720, 2},  {1920, 1080, 3}, {1280, 1024, 2.5}, {2560, 1600, 5},
        {400, 300, 2},   {450, 800, 1.5}, {2048, 1536, 4}, {1024, 1280, 3},   {599, 2000, 1.6},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(scaleFromLadder(c.w, c.h, 2), c.expected) << c.w << "x" << c.h;
}

TEST(BuildOptionsTest, FlagsFollowTheBuildName)
{
    struct Case
    {
        const char* build;
        bool console, desktop, mobile;
        double margin;
        // The default lets the rows leave this out; only the editor build names it.
        bool editor = false;
    };
    const Case cases[] = {
        {"android", false, false, true, 0},      {"ouya", true, false, false, 20},
        {"xiaomi", true, false, false, 20},      {"win32", false, true, false, 0},
        {"html5", false, true, false, 0},        {"nook", false, false, true, 0},
        {"editor", false, true, false, 0, true},
    };
    for (const Case& c : cases) {
        // Made anew for each row, so no flag carries over from the build before.
        BuildOptions o;
        o.optionsBuild = c.build;
        deriveBuildFlags(o, false);
        EXPECT_EQ(o.options_console, c.console) << c.build;
        EXPECT_EQ(o.options_desctop, c.desktop) << c.build;
        EXPECT_EQ(o.options_mobile, c.mobile) << c.build;
        EXPECT_EQ(o.options_save_border_h, c.margin) << c.build;
        EXPECT_EQ(o.options_editor, c.editor) << c.build;
        EXPECT_FALSE(o.options_cheats) << "cheats only in the simulator";
    }
    // The build name is left at its default: the simulator argument alone turns the cheats on.
    BuildOptions sim;
    deriveBuildFlags(sim, true);
    EXPECT_TRUE(sim.options_cheats);
}

} // namespace game
