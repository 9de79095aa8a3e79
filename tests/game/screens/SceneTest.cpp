/*
 * Plays story scenes from small text files and coloured pictures written for the tests, and checks
 * what stands on the screen after each step. A scene splits its text at double line feeds into
 * paragraphs with numbered keys; a paragraph holding only the marker word brings the next picture
 * instead of text. Stepping past the last paragraph, or skipping, leads to the barrack, which the
 * tests read from the recorded screen names after the fade. Texts and pictures must be on disk
 * before the scene is opened, so each test writes its files first.
 */
#include "game/shell/profile/Profile.h"
#include "tests/game/screens/StoryFixture.h"

namespace game {

namespace {

// Each picture has a colour of its own, so a test tells which pictures are shown, and in what
// order, by colour alone.
class SceneTest : public test::StoryFixture
{
protected:
    SceneTest()
    {
        // There is no name for l4 here; the fallback test relies on that to see the bare key in
        // the text.
        app.language.langObjEn = {{"commander_name_l3", "Skye"}, {"commander_name_h1", "Bastion"}};
        writePicture("scenes/bg.png", {0, 0, 0, 255}, 20, 10);
        // Shown only when l3_1_1.png is absent; with the numbered picture present it never appears
        // among the expected colours.
        writePicture("scenes/l3_1.png", {9, 9, 9, 255});
        writePicture("scenes/l3_1_1.png", {200, 0, 0, 255});
        writePicture("scenes/l3_1_2.png", {0, 200, 0, 255});
    }
    double sg() const { return app.scaleGraphics; }
    // The pictures' colours, bottom first.
    std::vector<testsupport::RGBA> pictures(const screenScene& scene)
    {
        std::vector<testsupport::RGBA> out;
        // The cast is unchecked, so every child of the layer must be a Group. A child without a
        // colour is left out, which is why the list can be shorter than the layer.
        for (const auto& child : scene.pictures->children())
            if (auto colour = colourShown(static_cast<engine::Group&>(*child))) out.push_back(*colour);
        return out;
    }
    static constexpr testsupport::RGBA kBg{0, 0, 0, 255}, kFirst{200, 0, 0, 255}, kSecond{0, 200, 0, 255};
};

} // namespace

TEST_F(SceneTest, ParagraphMarkerParagraphShowsPictureTwoWithTheSecondTextThenEndsInTheBarrack)
{
    write("scenes/l3_1.txt", "NAME waits by the window.\n\nscene\n\nThe rain stops, and NAME smiles.\n");
    auto scene = openScene("scenes/l3_1", ".png", "l3", "1");
    EXPECT_EQ(scene->id, "l3_1");
    // The marker takes a key number too: the text after it is number 3, not 2.
    EXPECT_EQ(scene->keys,
              (std::vector<std::string>{"kv27_scene_l3_1_1", "kv27_scene_l3_1_2", "kv27_scene_l3_1_3"}));
    EXPECT_EQ(scene->text->text(), "Skye waits by the window.");
    EXPECT_EQ(pictures(*scene), (std::vector<testsupport::RGBA>{kBg, kFirst}));
    auto bg = std::static_pointer_cast<engine::Group>(scene->pictures->child(0));
    auto first = std::static_pointer_cast<engine::Group>(scene->pictures->child(1));
    // The larger ratio covers, the smaller one fits. In a 1280x720 window the 20x10 backdrop would
    // scale by max(64, 72) = 72 and an 8x6 picture by min(160, 120) = 120.
    EXPECT_DOUBLE_EQ(bg->xScale, std::max(app.W / 20, app.H / 10)) << "the backdrop covers the screen";
    EXPECT_DOUBLE_EQ(first->xScale, std::min(app.W / 8, app.H / 6)) << "the picture fits the screen";

    scene->step();
    // One step passes both the marker and the text behind it, so the counter goes from 1 to 3.
    EXPECT_EQ(scene->step_i, 3);
    EXPECT_EQ(scene->text->text(), "The rain stops, and Skye smiles.\n")
        << "the rest after the last pair, as it stands";
    EXPECT_EQ(pictures(*scene), (std::vector<testsupport::RGBA>{kBg, kFirst, kSecond}));
    auto second = std::static_pointer_cast<engine::Group>(scene->pictures->child(2));
    EXPECT_DOUBLE_EQ(second->xScale, first->xScale);
    EXPECT_DOUBLE_EQ(second->x, first->x);
    // Showing the last paragraph does not end the scene; that takes one more step.
    EXPECT_TRUE(built.empty());

    scene->step();
    fadeIn();
    EXPECT_EQ(built, std::vector<std::string>{"src.screenBarrack"});
    EXPECT_EQ(builtCommander, "l3");
}

TEST_F(SceneTest, CrlfFileHasNoDoubleLineFeedAndIsOneParagraph)
{
    // Between the carriage returns no two line feeds touch, so nothing is split and the marker
    // word stays plain text.
    write("scenes/l3_1.txt", "First part.\r\n\r\nscene\r\n\r\nSecond part.");
    auto scene = openScene("scenes/l3_1", ".png", "l3", "1");
    ASSERT_EQ(scene->keys.size(), 1u);
    EXPECT_EQ(scene->text->text(), "First part.\r\n\r\nscene\r\n\r\nSecond part.");
}

TEST_F(SceneTest, TranslatedParagraphWinsOverTheFileAndMissingOnesComeFromIt)
{
    // Only the first key is translated, so the lookup has to fall back paragraph by paragraph.
    app.language.langObj = TextMap{{"kv27_scene_l3_1_1", "스카이가 창가에서 기다린다."}};
    write("scenes/l3_1.txt", "NAME waits.\n\nThe rain stops.");
    auto scene = openScene("scenes/l3_1", ".png", "l3", "1");
    EXPECT_EQ(scene->text->text(), "스카이가 창가에서 기다린다.");
    scene->step();
    EXPECT_EQ(scene->text->text(), "The rain stops.");
}

TEST_F(SceneTest, SinglePictureStillLooksForNumberTwoAtAMarker)
{
    std::filesystem::remove(app.resourcesDir / "scenes/l3_1_1.png");
    // The marker counts in capitals as well. The first asks for picture 2, the second for picture
    // 3, which does not exist.
    write("scenes/l3_1.txt", "One.\n\nSCENE\n\nTwo.\n\nscene\n\nThree.");
    auto scene = openScene("scenes/l3_1", ".png", "l3", "1");
    EXPECT_EQ(pictures(*scene), (std::vector<testsupport::RGBA>{{9, 9, 9, 255}})) << "no backdrop";
    scene->step();
    EXPECT_EQ(scene->text->text(), "Two.");
    EXPECT_EQ(pictures(*scene), (std::vector<testsupport::RGBA>{{9, 9, 9, 255}, kSecond}));
    scene->step();
    EXPECT_EQ(scene->text->text(), "Three.");
    EXPECT_EQ(scene->nextPicture, 4) << "a missing picture 3 still counts";
    EXPECT_EQ(scene->pictures->numChildren(), 2u);
}

TEST_F(SceneTest, SkipOnTheFirstParagraphOpensTheBarrackAndTheSceneCountsAsSeen)
{
    write("scenes/l3_1.txt", "One.\n\nTwo.");
    auto scene = openScene("scenes/l3_1", ".png", "l3", "1");
    // Checked before any step or skip: opening the scene is enough to mark it as seen.
    EXPECT_EQ(login_obj_get_item_lvl(app.login_obj, "scene_l3_1"), 1);
    pressSkip();
    fadeIn();
    EXPECT_EQ(built, std::vector<std::string>{"src.screenBarrack"});
    EXPECT_EQ(builtCommander, "l3");
}

TEST_F(SceneTest, AnEndedSceneTakesNoMoreNextOrSkip)
{
    write("scenes/l3_1.txt", "One.\n\nTwo.\n\nThree.");
    auto scene = openScene("scenes/l3_1", ".png", "l3", "1");
    pressSkip();
    // Two frames leave the fade still running, when a late press could show another paragraph or
    // build the barrack twice.
    frames(2);
    pressNext();
    pressSkip();
    EXPECT_EQ(scene->text->text(), "One.") << "the ended scene shows no further paragraph";
    EXPECT_EQ(scene->step_i, 1);
    fadeIn();
    EXPECT_EQ(built, std::vector<std::string>{"src.screenBarrack"});
}

TEST_F(SceneTest, EmptyFileShowsAnEmptyBandAndAMissingOneFallsBackToTheFirstScene)
{
    // An empty file is still a file: it gives no paragraphs and no fallback, and the first step
    // leaves.
    write("scenes/l3_1.txt", "");
    auto scene = openScene("scenes/l3_1", ".png", "l3", "1");
    EXPECT_TRUE(scene->keys.empty());
    EXPECT_EQ(scene->text->text(), "");
    scene->step();
    fadeIn();
    EXPECT_EQ(built, std::vector<std::string>{"src.screenBarrack"});

    // No l4_1.txt is written, so the text comes from h1_1 while keys and name stay those of l4.
    write("scenes/h1_1.txt", "NAME stands guard.");
    auto other = openScene("scenes/l4_1", ".png", "l4", "1");
    EXPECT_EQ(other->text->text(), "commander_name_l4 stands guard.")
        << "the fallback text, this commander's name";
    EXPECT_EQ(other->keys, std::vector<std::string>{"kv27_scene_l4_1_1"});
    EXPECT_TRUE(other->pictures->numChildren() <= 1u);
}

TEST_F(SceneTest, LongParagraphShrinksToTheBand)
{
    std::string longText;
    // 60 times 35 characters make one paragraph of 2100, with no line feed to split it.
    for (int i = 0; i < 60; ++i) longText += "The lanterns sway over the bridge. ";
    write("scenes/l3_1.txt", longText);
    auto scene = openScene("scenes/l3_1", ".png", "l3", "1");
    EXPECT_LT(scene->text->size(), 16 * sg());
    // Shrinking may also stop at size 5, with the text still taller than the band.
    EXPECT_TRUE(scene->text->height() <= 70 * sg() || scene->text->size() <= 5);
}

TEST_F(SceneTest, ASceneFileLargerThanTheBoundIsRefusedForTheFallbackScene)
{
    // One byte over the bound, 4194305 in all, is the smallest size refused.
    write("scenes/l3_1.txt", std::string(kMaxStoryFileBytes + 1, 'x'));
    write("scenes/h1_1.txt", "NAME stands guard.");
    auto scene = openScene("scenes/l3_1", ".png", "l3", "1");
    EXPECT_EQ(scene->text->text(), "Skye stands guard.");
    EXPECT_TRUE(logs.contains("story: scenes/l3_1.txt is not read (it is larger than 4194304 bytes)"));
}

} // namespace game
