/*
 * Feeds argument lists to parseCommandLine and checks both of its answers: a set of options, or
 * nothing with the reason left in error. A map name is looked up on disk in the documents and
 * resources folders, so tests that expect a map to be accepted write its file into a temporary
 * folder before parsing.
 */
#include "game/shell/startup/CommandLine.h"

#include "engine/files/AtomicFile.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

namespace game {

TEST(CommandLineTest, ReadsEveryFlag)
{
    const test::TestFolder folder("cli");
    const std::string r = (folder.path() / "r").string(), d = (folder.path() / "d").string();
    // The file must exist before the call. --map comes earlier in the list than --resources and
    // --documents, so the lookup has to wait until the whole line has been read.
    ASSERT_TRUE(engine::writeFileAtomic(folder.path() / "r/maps/map37.json", "{}"));
    std::string error;
    const auto o = parseCommandLine({"--headless",
                                     "--frames",
                                     "100",
                                     "--screenshot",
                                     "s.png",
                                     "--seed",
                                     "7",
                                     "--simulator",
                                     "--build",
                                     "win32",
                                     "--map",
                                     "map37",
                                     "--autoplay",
                                     "--resources",
                                     r,
                                     "--documents",
                                     d,
                                     "--log",
                                     "l.txt",
                                     "--asset-url",
                                     "https://art.example.org/od",
                                     "--tint-cache-mb",
                                     "32",
                                     "--relay",
                                     "relay.example:5070",
                                     "--community-url",
                                     "https://chat.example.org/ombrel",
                                     "--record",
                                     "battle.json"},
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
    EXPECT_EQ(o->resources, r);
    EXPECT_EQ(o->documents, d);
    EXPECT_EQ(o->log, "l.txt");
    // The download address gains a closing slash, while the community address further down is kept
    // exactly as given.
    EXPECT_EQ(o->assetUrl, "https://art.example.org/od/");
    EXPECT_EQ(o->tintCacheMb, 32);
    // The single relay argument is split at the colon into a host and a numeric port.
    EXPECT_EQ(o->relayHost, "relay.example");
    EXPECT_EQ(o->relayPort, 5070);
    EXPECT_EQ(o->communityUrl, "https://chat.example.org/ombrel");
    EXPECT_EQ(o->record, "battle.json");
    // Recording while replaying is allowed, unlike --replay together with --map, which is refused
    // in the next test.
    const auto replay = parseCommandLine({"--replay", "battle.json", "--record", "again.json"}, error);
    ASSERT_TRUE(replay) << error;
    EXPECT_EQ(replay->replay, "battle.json");
    EXPECT_EQ(replay->record, "again.json");

    const auto defaults = parseCommandLine({}, error);
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->build, "android");
    // The default folders depend on the machine, so the test checks only that documents is set and
    // that the resources path ends in the right name.
    EXPECT_FALSE(defaults->documents.empty());
    EXPECT_EQ(defaults->resources.filename(), "resources");
    EXPECT_FALSE(defaults->assetUrl) << "no download address unless one is set";
    EXPECT_FALSE(defaults->tintCacheMb);
    EXPECT_FALSE(defaults->communityUrl) << "no community link unless one is set";
}

TEST(CommandLineTest, RefusesBadInput)
{
    // The rows cover a missing value, text that is not a whole number, odd map names, an unknown
    // flag, addresses with a wrong scheme, no host or a space, and relays lacking a host or a
    // port. Ports 0 and 70000 lie just outside and far outside the range 1 to 65535. The word nan
    // matters because common floating-point parsers accept it as a number. In the last row each
    // flag is acceptable alone and the pair is refused.
    const std::vector<std::vector<std::string>> bad = {
        {"--frames"},
        {"--frames", "ten"},
        {"--frames", "-1"},
        {"--seed", "1x"},
        {"--map", "../etc"},
        {"--map", "map"},
        {"--map", "map1234"},
        {"--map", "map3a"},
        {"--wat"},
        {"--asset-url", "ftp://x/"},
        {"--asset-url", "http://"},
        {"--asset-url", "http://a b/"},
        {"--community-url", "file:///etc/passwd"},
        {"--community-url", "https://a b/"},
        {"--tint-cache-mb", "-1"},
        {"--tint-cache-mb", "lots"},
        {"--tint-cache-mb", "nan"},
        {"--relay", "5058"},
        {"--relay", ":5058"},
        {"--relay", "host:"},
        {"--relay", "host:0"},
        {"--relay", "host:70000"},
        {"--record"},
        {"--replay", "battle.json", "--map", "map37"},
    };
    for (const auto& args : bad) {
        // A fresh string for each row, so a message left by an earlier row cannot satisfy the
        // check that a reason was given.
        std::string error;
        EXPECT_FALSE(parseCommandLine(args, error)) << args[0] << " " << (args.size() > 1 ? args[1] : "");
        EXPECT_FALSE(error.empty());
    }
    std::string error;
    parseCommandLine({"--frames", "-1"}, error);
    // The whole message is compared, including the hint that 0 is a valid count with a meaning of
    // its own.
    EXPECT_EQ(error, "--frames takes a positive whole number (0: until the window closes), not -1");
}

TEST(CommandLineTest, HelpWinsOverEveryOtherFlag)
{
    // --wat and map999 are refused when they stand alone. Here they come before the help flag, so
    // the parser must not stop at the first bad argument.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--help"}, {"-h"}, {"--headless", "-h"}, {"--wat", "--help"}, {"--map", "map999", "--help"}}) {
        std::string error;
        const auto o = parseCommandLine(args, error);
        ASSERT_TRUE(o) << args.back() << ": " << error;
        EXPECT_TRUE(o->help);
    }
    std::string error;
    EXPECT_FALSE(parseCommandLine({}, error)->help);
}

TEST(CommandLineTest, AMapThatCannotBeFoundIsRefused)
{
    const test::TestFolder folder("cli");
    const std::string r = (folder.path() / "r").string(), d = (folder.path() / "d").string();
    ASSERT_TRUE(engine::writeFileAtomic(folder.path() / "r/maps/map37.json", "{}"));
    // In the documents folder a map lies directly at the top; in the resources folder it lies
    // under maps. One map is placed in each, so both places are tried.
    ASSERT_TRUE(engine::writeFileAtomic(folder.path() / "d/map58.json", "{}"));
    std::string error;
    EXPECT_TRUE(parseCommandLine({"--map", "map37", "--resources", r, "--documents", d}, error)) << error;
    EXPECT_TRUE(parseCommandLine({"--map", "map58", "--resources", r, "--documents", d}, error)) << error;
    EXPECT_FALSE(parseCommandLine({"--map", "map999", "--resources", r, "--documents", d}, error));
    // The message names both paths that were tried, the documents folder first.
    EXPECT_EQ(error,
              "--map map999: no such map, neither " + d + "/map999.json nor " + r + "/maps/map999.json");
}

} // namespace game
