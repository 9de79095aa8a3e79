/*
 * Checks the generated art and sound through the code that uses it in play. Sheets are registered
 * and some sequences started, the hive's dome is searched for the colour that tinting starts from,
 * and the audio entries are loaded. Problems in loading show up in the log, so the tests capture
 * it and expect it to be empty or free of audio lines.
 */
#include "game/lib/SideColour.h"
#include "game/lib/ombrelArt.h"
#include "support/AppFixture.h"

// The game's own modules read the generated art and sounds of the build's resources folder.
namespace game {

using GeneratedResourcesTest = test::AppFixture;

// The table has 21 rows, the same number expected in the registry, so a new sheet needs both
// changed. The capture starts before the first registration so that complaints from loading are
// seen too.
TEST_F(GeneratedResourcesTest, ArtRegistryRegistersEverySheet)
{
    struct Sheet
    {
        const char* id;
        const char* folder;
        int loops;
    };
    const Sheet sheets[] = {
        {"l1", "sprites2", 1},         {"l2", "sprites2", 1},     {"l3", "sprites2", 1},
        {"l4", "sprites2", 1},         {"l5", "sprites2", 1},     {"l6", "sprites2", 1},
        {"h1", "sprites2", 1},         {"h2", "sprites2", 1},     {"h3", "sprites2", 1},
        {"h4", "sprites2", 1},         {"h5", "sprites2", 1},     {"h6", "sprites2", 1},
        {"f1", "sprites2", 1},         {"f2", "sprites2", 1},     {"f5", "sprites2", 1},
        {"cyclope100", "sprites2", 1}, {"boss1", "sprites2", 1},  {"stuff1", "sprites1", 0},
        {"stuff2", "sprites1", 1},     {"stuff3", "sprites1", 1}, {"stuff4", "sprites1", 1},
    };
    engine::LogCapture log;
    for (const Sheet& s : sheets) EXPECT_TRUE(add_decor(app, s.id, s.folder, s.loops)) << s.id;
    EXPECT_EQ(app.game_art.links.size(), 21u);
    engine::Group layer;
    for (const char* sequence : {"idle", "progress_cell", "door1", "spawn_body_1", "tesla_charge"})
        EXPECT_TRUE(addGfxByID(app, layer, 0, 0, sequence)->isPlaying()) << sequence;
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

TEST_F(GeneratedResourcesTest, SideArtIsDrawnInTheTeamColourTheGameTintsFrom)
{
    const auto dome = app.imageFiles.load(app.resourcesDir / "image/hive_top_1x.png");
    ASSERT_TRUE(dome);
    // Allows a rounding difference of 2 out of 255. For a wanted 0.5 the target is 127.5, so 126
    // to 129 pass.
    const auto near = [](std::uint8_t v, float want) { return std::abs(v - want * 255) <= 2; };
    int team = 0;
    for (int y = 0; y < dome->height(); ++y)
        for (int x = 0; x < dome->width(); ++x) {
            const std::uint8_t* p = dome->pixel(x, y);
            // Each matching pixel adds one. Asking for full opacity leaves out the soft edges,
            // where the colour is mixed with transparency.
            team += p[3] == 255 && near(p[0], kArtTeamColour.r) && near(p[1], kArtTeamColour.g) &&
                    near(p[2], kArtTeamColour.b);
        }
    EXPECT_GT(team, 400) << "the dome of the normal hive is filled with kArtTeamColour";
}

TEST_F(GeneratedResourcesTest, SoundObjectLoadsEverySoundAndTrack)
{
    newSFX(app, true, "android");
    // The capture begins after newSFX, so what is judged is the loading of the sounds and music,
    // not the set-up of the sound object.
    engine::LogCapture log;
    addStartupSounds(*app.sfx);
    addStartupMusic(*app.sfx);
    EXPECT_FALSE(log.contains("audio:")) << log.lines().front();
    EXPECT_GE(app.sfx->entryCount(), 30u);
}

} // namespace game
