/*
 * Checks how sprite sheets are registered, how sprites are placed from them and how tinted copies
 * of images are found or made. Most tests write a descriptor and an image, call add_decor to enter
 * the sheet in app.game_art, and then place sprites on a layer with addGfxEx by sheet or
 * addGfxByID by sequence name. Registration has to come first, since placing looks the names up in
 * those tables. Tinted copies are read from the documents folder, and a copy that is not there is
 * noted in missing_shaders while the plain image is used. The last two tests cover the colour
 * effect and the file names of the copies and need no app.
 */
#include "engine/media/Capture.h"
#include "game/lib/TintNames.h"
#include "game/lib/ombrelArt.h"
#include "tests/support/AppFixture.h"

#include <gtest/gtest.h>

using testsupport::at;
using testsupport::RGBA;

namespace {

class ArtTest : public testsupport::AppFixture
{
protected:
    // Gives the first sequence of that name, so for a group split into two runs it finds the
    // earlier one. An unregistered sheet or an unknown name throws, which fails the test at once.
    const engine::SpriteSequence& sequence(const std::string& sheet, const std::string& name)
    {
        for (const auto& s : *app.game_art.links.at(sheet)->sequences)
            if (s.name == name) return s;
        throw std::runtime_error("no sequence " + name);
    }
    engine::Group layer;
};

TEST_F(ArtTest, SequencesFollowTheFrameGroupsAndTheLastOneIsShownFirst)
{
    // The 21 frames are numbered from 1 across the whole sheet: idle has 1 to 3, moving 4 and 5,
    // dying 6 to 21.
    writeSheet("l2", "sprites2",
               testsupport::join({frames("idle", 3), frames("moving", 2), frames("dying", 16)}));
    ASSERT_TRUE(game::add_decor(app, "l2", "sprites2", 1));
    const auto& seqs = *app.game_art.links["l2"]->sequences;
    ASSERT_EQ(seqs.size(), 3u);
    EXPECT_EQ(app.game_art.links["l2"]->id, "dying");
    EXPECT_EQ(sequence("l2", "idle").start, 1);
    EXPECT_EQ(sequence("l2", "idle").count, 3);
    // The loop count handed to add_decor goes to the sheet's sequences, with moving as the
    // exception: its 0 means endless.
    EXPECT_EQ(sequence("l2", "idle").loopCount, 1);
    EXPECT_EQ(sequence("l2", "moving").loopCount, 0) << "moving is endless in a loop-count-1 sheet";
    EXPECT_EQ(sequence("l2", "dying").start, 6);
    EXPECT_EQ(sequence("l2", "dying").time, 640) << "16 frames of 40 ms";
    EXPECT_EQ(app.game_art.folders["l2"], "sprites2");
    EXPECT_EQ(app.game_art.infos["l2"].frames.size(), 21u);

    auto sprite = game::addGfxEx(app, layer, 10, 20, "l2", 0.5);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->sequence(), "dying");
    EXPECT_TRUE(sprite->isPlaying());
    EXPECT_EQ(sprite->parent(), &layer);
    EXPECT_EQ(sprite->x, 10);
    EXPECT_EQ(sprite->xScale, 0.5);
    EXPECT_EQ(sprite->yScale, 0.5);
    EXPECT_EQ(app.sprites.tracked(), 1u) << "the sprite is animated by the App";
    // Exactly one run of dying, 16 times 40 ms, so a sequence with loop count 1 has ended at this
    // point.
    app.sprites.advance(640);
    EXPECT_TRUE(sprite->hasEnded());
    ASSERT_TRUE(sprite->setSequence("moving"));
    sprite->play();
    // Far longer than the two frames of moving last, so still playing afterwards shows that it
    // loops.
    app.sprites.advance(10000);
    EXPECT_TRUE(sprite->isPlaying());
}

TEST_F(ArtTest, LaterSheetTakesOverANameAndEarlierSpritesKeepTheirOwn)
{
    // The two sheets hold the same names in another order and with other lengths and colours, so a
    // sprite that used the wrong sheet would show it in its frame count, frame number or pixels.
    writeSheet("stuff0", "sprites1", testsupport::join({frames("idle", 2), frames("spin", 2)}),
               {255, 0, 0, 255});
    writeSheet("stuff1", "sprites1", testsupport::join({frames("spin", 1), frames("idle", 4)}),
               {0, 255, 0, 255});
    ASSERT_TRUE(game::add_decor(app, "stuff0", "sprites1", 1));
    // Placed before the second sheet is registered, so that the change of owner happens while this
    // sprite lives.
    auto early = game::addGfxEx(app, layer, 0, 0, "stuff0");
    ASSERT_TRUE(game::add_decor(app, "stuff1", "sprites1", 0));
    EXPECT_EQ(app.game_art.byids["idle"]->sprite_id, "stuff1");
    EXPECT_EQ(app.game_art.byids["spin"]->sprite_id, "stuff1");
    // Resolved in the sprite's own sheet: idle there has 2 frames and starts at frame 1, while in
    // stuff1 it has 4 and starts at frame 2.
    ASSERT_TRUE(early->setSequence("idle"));
    EXPECT_EQ(early->numFrames(), 2);
    EXPECT_EQ(early->sheetFrame(), 1);

    // Goes through byids, which now leads to stuff1, and starts the named sequence rather than the
    // sheet's last one.
    auto late = game::addGfxByID(app, layer, 0, 0, "idle");
    ASSERT_TRUE(late);
    EXPECT_EQ(late->sequence(), "idle");
    EXPECT_EQ(late->numFrames(), 4);
    EXPECT_TRUE(late->isPlaying());
    late->advance(1e6);
    EXPECT_TRUE(late->isPlaying()) << "a loop-count-0 sheet plays endlessly";
    auto pixels = engine::captureObject(*late);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(at(*pixels, 1, 2), (RGBA{0, 255, 0, 255})) << "the trimmed frame sits at its source offset";
}

TEST_F(ArtTest, GroupNamesAndSplitRuns)
{
    // The group is the text before the first slash or backslash, once leading separators are
    // skipped. A name without a separator is its own group.
    for (auto [name, group] : {std::pair{"ice_off/ice_off0001", "ice_off"},
                               {"tesla_charge/01", "tesla_charge"},
                               {"a\\b", "a"},
                               {"//lead//x", "lead"},
                               {"plain", "plain"},
                               {"", ""}})
        EXPECT_EQ(game::frameGroup(name), group) << name;
    // Runs are frames 1 to 2, 3, and 4 to 6. Equal names are not merged, as a sequence is one
    // unbroken range given by start and count.
    writeSheet("stuff2", "sprites1",
               testsupport::join({frames("door1", 2), frames("upgrade", 1), frames("door1", 3)}));
    ASSERT_TRUE(game::add_decor(app, "stuff2", "sprites1", 1));
    const auto& seqs = *app.game_art.links["stuff2"]->sequences;
    ASSERT_EQ(seqs.size(), 3u) << "a group in two runs gives two sequences";
    EXPECT_EQ(seqs[2].name, "door1");
    EXPECT_EQ(seqs[2].start, 4);
    EXPECT_EQ(seqs[2].count, 3);
    EXPECT_EQ(app.game_art.byids["door1"]->id, "door1");
}

TEST_F(ArtTest, UnknownIdsAbsentPlacesAndBrokenDescriptors)
{
    writeSheet("f1", "sprites2", frames("idle", 1));
    ASSERT_TRUE(game::add_decor(app, "f1", "sprites2", 1));
    EXPECT_EQ(game::addGfxEx(app, layer, std::nullopt, 5, "f1"), nullptr);
    EXPECT_TRUE(logs.contains("addgfx - out of bounds nil 5 f1"));
    EXPECT_EQ(layer.numChildren(), 0u) << "absent coordinates insert nothing";
    // Unknown names give a stand-in that is placed like a sprite but never plays, so rules
    // waiting for the end of an animation go on at once.
    for (auto stand : {game::addGfxEx(app, layer, 1, 2, "cyclope140", 0.5),
                       game::addGfxByID(app, layer, 1, 2, "no_such_sequence", 0.5)}) {
        ASSERT_TRUE(stand);
        EXPECT_EQ(stand->parent(), &layer);
        EXPECT_EQ(stand->x, 1);
        EXPECT_EQ(stand->y, 2);
        EXPECT_EQ(stand->xScale, 0.5);
        stand->play();
        EXPECT_FALSE(stand->isPlaying());
        EXPECT_TRUE(stand->hasEnded());
    }
    EXPECT_EQ(logs.count("addgfx - no sheet cyclope140"), 1u);
    EXPECT_EQ(logs.count("addgfx - no sequence no_such_sequence"), 1u);

    // Three kinds of damage: JSON that breaks off, a frame with just an x, and a frame index that
    // points to 9 where the sheet has a single frame.
    writeText(resources / "image/sprites2/bad1.json", "{\"sheet\": ");
    writeText(resources / "image/sprites2/bad2.json",
              R"({"sheet": {"frames": [{"x": 0}], "sheetContentWidth": 1,
        "sheetContentHeight": 1}, "frameIndex": {}})");
    writeText(
        resources / "image/sprites2/bad3.json",
        descriptor({"a/1"}).dump().replace(descriptor({"a/1"}).dump().find("\"a/1\":1"), 7, "\"a/1\":9"));
    // The last id has no descriptor file at all. Each failure must leave no entry in links and log
    // one line, so that one bad sheet does not stop the others.
    for (const char* id : {"bad1", "bad2", "bad3", "absent"}) {
        EXPECT_FALSE(game::add_decor(app, id, "sprites2", 1)) << id;
        EXPECT_FALSE(app.game_art.links.count(id)) << id;
        EXPECT_EQ(logs.count(std::string("add_decor: sheet ") + id + " skipped"), 1u) << id;
    }
}

TEST_F(ArtTest, SheetWithoutItsImageKeepsTheTimingAndDrawsNothing)
{
    // The final false leaves the image file out, so the descriptor alone supplies size and timing.
    writeSheet("h6", "sprites2", frames("idle", 2), {255, 0, 0, 255}, false);
    ASSERT_TRUE(game::add_decor(app, "h6", "sprites2", 1));
    auto a = game::addGfxEx(app, layer, 0, 0, "h6");
    auto b = game::addGfxEx(app, layer, 0, 0, "h6");
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->isPlaying());
    EXPECT_EQ(a->width(), 4);
    // Two frames of 40 ms.
    a->advance(80);
    EXPECT_TRUE(a->hasEnded()) << "the end of the animation still comes";
    // Two sprites were placed from the sheet, yet the log holds a single line.
    EXPECT_EQ(logs.count("addgfx - no image for sheet h6"), 1u) << "reported once";
}

TEST_F(ArtTest, TintedSheetUsesTheCopyWithTheSameFramesElseRecordsTheMiss)
{
    writeSheet("l4", "sprites2", frames("idle", 2), {255, 0, 0, 255});
    ASSERT_TRUE(game::add_decor(app, "l4", "sprites2", 1));
    // The name is made of the sheet id, hue and saturation, as tintedSheetName builds it. Green
    // against the red original lets the pixel check below tell which image was drawn.
    writeImage(documents.path(), "l4_120x1.png", 2, 1, {0, 255, 0, 255});
    auto tinted = game::addGfxEx(app, layer, 0, 0, "l4", 1, game::Tint{120, 1});
    ASSERT_TRUE(tinted);
    EXPECT_NE(tinted->sheet()->image(), app.game_art.links["l4"]->image->image());
    EXPECT_EQ(tinted->sheet()->frames().size(), 2u);
    // The tinted sprite shares the sequences of the plain sheet; just the image is another.
    EXPECT_EQ(tinted->sequences(), app.game_art.links["l4"]->sequences);
    EXPECT_EQ(at(*engine::captureObject(*tinted), 1, 2), (RGBA{0, 255, 0, 255}));
    EXPECT_TRUE(app.game_art.missing_shaders.empty());

    // No copy exists for this tint, so the sprite is placed with the plain image. The minus sign
    // becomes an underscore in the name, hence l4__30x0.5.png.
    auto plain = game::addGfxEx(app, layer, 0, 0, "l4", 1, game::Tint{-30, 0.5});
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->sheet()->image(), app.game_art.links["l4"]->image->image());
    EXPECT_TRUE(logs.contains("MISSING:l4__30x0.5.png"));
    // The request keeps the sheet id and the tint as numbers, so they need not be read back from
    // the file name.
    const game::shader_request& miss = app.game_art.missing_shaders.at("l4__30x0.5.png");
    EXPECT_EQ(miss.utype, "atlas");
    EXPECT_EQ(miss.id, "l4");
    EXPECT_EQ(miss.hue, -30);
    EXPECT_EQ(miss.saturation, 0.5);
}

TEST_F(ArtTest, ShaderImageFallsBackToTheResourceImage)
{
    writeImage(resources.path(), "image/flags/l2.png", 3, 3, {255, 0, 0, 255});
    // The copy's colour is no tint of red that one would expect, which proves that the file was
    // read and not computed.
    writeImage(documents.path(), "0x_5ximageflagsl2.png", 3, 3, {1, 2, 3, 255});
    auto tinted = game::newShaderImage(app, layer, "image/flags/l2.png", 0, -5, false);
    ASSERT_TRUE(tinted);
    EXPECT_EQ(at(*tinted->pixels(), 0, 0), (RGBA{1, 2, 3, 255}));
    auto plain = game::newShaderImage(app, layer, "image/flags/l2.png", 10, 1, false);
    ASSERT_TRUE(plain);
    EXPECT_EQ(at(*plain->pixels(), 0, 0), (RGBA{255, 0, 0, 255}));
    EXPECT_EQ(app.game_art.missing_shaders.at("10x1ximageflagsl2.png").utype, "image");
    // With neither a copy nor an original there is nothing to show, and the count below confirms
    // that nothing was added to the layer.
    EXPECT_EQ(game::newShaderImage(app, layer, "image/flags/none.png", 0, 0, false), nullptr);
    EXPECT_EQ(layer.numChildren(), 2u);

    // The final true has the tint computed when no copy exists: red turned by 120 degrees is
    // green.
    auto made = game::newShaderImage(app, layer, "image/flags/l2.png", 120, 1, true);
    ASSERT_TRUE(made);
    EXPECT_EQ(at(*made->pixels(), 1, 1), (RGBA{0, 255, 0, 255})) << "made on the spot";
}

TEST(OmbrelMultiTest, RegisteredCompositeIsHueThenSaturateThenBrightness)
{
    // The effect has to be registered before makeEffect can build it by name.
    ASSERT_TRUE(game::registerOmbrelMulti());
    ASSERT_TRUE(engine::isKnownEffect("filter.custom.ombrelMulti"));
    engine::PixelImage red(1, 1);
    red.pixel(0, 0)[0] = 255, red.pixel(0, 0)[3] = 255;
    auto out = engine::applyEffect(
        red,
        *engine::makeEffect("filter.custom.ombrelMulti",
                            {{"hue.angle", 120}, {"saturate.intensity", 1}, {"brightness.intensity", 0.2}}));
    ASSERT_TRUE(out);
    // Hue 120 turns red into 0, 255, 0, saturation 1 leaves it so, and brightness 0.2 adds 51 to
    // each colour channel, with green held at 255.
    EXPECT_EQ(at(*out, 0, 0), (RGBA{51, 255, 51, 255}));
}

TEST(TintNamesTest, NamesOfTheCopies)
{
    EXPECT_EQ(game::tintedSheetName("l2", 260, 1), "l2_260x1.png");
    EXPECT_EQ(game::tintedImageName("image/flags/l2.png", 0, -5), "0x_5ximageflagsl2.png");
    // The path loses its slashes, is put in lower case and gets an underscore for the space;
    // numbers are written without trailing zeros.
    EXPECT_EQ(game::tintedImageName("image/Hive Top.png", 1.5, 0.1), "1.5x0.1ximagehive_top.png");
    for (const char* name :
         {"l2_260x1.png", "l2__5x_0.5.png", "0x_5ximageflagsl2.png", "cyclope100_30x1.png"})
        EXPECT_TRUE(game::isTintCopyName(name)) << name;
    // The last name comes closest to a copy's name but has no hue between the underscore and the
    // x.
    for (const char* name : {"save04.json", "imagesprites2l5.png", "mapsmap3.png", "settings.json",
                             "map12.png", "imageleadersl2happy.png", "lang.settings", "l2_x1.png"})
        EXPECT_FALSE(game::isTintCopyName(name)) << name;
}

} // namespace
