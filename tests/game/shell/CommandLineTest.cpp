#include "game/shell/startup/CommandLine.h"

#include <gtest/gtest.h>

namespace game {

TEST(CommandLineTest, ReadsEveryFlag)
{
    std::string error;
    const auto o = parseCommandLine({"--headless", "--frames", "100", "--screenshot", "s.png", "--seed", "7",
                                     "--simulator", "--build", "win32", "--map", "map37", "--autoplay",
                                     "--resources", "r", "--documents", "d", "--log", "l.txt", "--relay",
                                     "relay.example:5070"},
                                    error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->frames, 100);
    EXPECT_EQ(o->screenshot, "s.png");
    EXPECT_EQ(o->seed, 7u);
    EXPECT_TRUE(o->simulator);
    EXPECT_EQ(o->build, "win32");
    EXPECT_EQ(o->map, "map37");
    EXPECT_TRUE(o->autoplay);
    EXPECT_EQ(o->resources, "r");
    EXPECT_EQ(o->documents, "d");
    EXPECT_EQ(o->log, "l.txt");
    EXPECT_EQ(o->relayHost, "relay.example");
    EXPECT_EQ(o->relayPort, 5070);

    const auto defaults = parseCommandLine({}, error);
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->build, "android");
    EXPECT_FALSE(defaults->documents.empty());
    EXPECT_EQ(defaults->resources.filename(), "resources");
}

TEST(CommandLineTest, RefusesBadInput)
{
    const std::vector<std::vector<std::string>> bad = {
        {"--frames"},     {"--frames", "ten"},  {"--frames", "-1"}, {"--seed", "1x"}, {"--map", "../etc"},
        {"--map", "map"}, {"--map", "map1234"}, {"--map", "map3a"}, {"--wat"},
        {"--relay", "5058"}, {"--relay", ":5058"}, {"--relay", "host:"}, {"--relay", "host:0"}, {"--relay", "host:70000"},
    };
    for (const auto& args : bad) {
        std::string error;
        EXPECT_FALSE(parseCommandLine(args, error)) << args[0] << " " << (args.size() > 1 ? args[1] : "");
        EXPECT_FALSE(error.empty());
    }
}

} // namespace game
