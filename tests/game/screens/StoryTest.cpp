/*
 * Plays stories on the real story screen and checks what the player would see and what the profile
 * keeps. A test writes its story file first, then opens the screen, which fills its lines from it,
 * and then moves on by frames, which type one character each, and by step(), which completes a
 * typing line or goes to the next. Going on from a line still typing therefore takes two steps.
 * The tests read the screen's own fields, the seen marks in the profile and `built`, the modules
 * opened after the story. The first test needs no screen and checks the line reader alone.
 */
#include "engine/display/TextMeasurer.h"
#include "game/shell/director/Navigation.h"
#include "game/shell/profile/Profile.h"
#include "tests/game/screens/StoryFixture.h"

namespace game {

namespace {

class StoryTest : public test::StoryFixture
{
protected:
    StoryTest()
    {
        // This replaces the whole English table, so the texts a test sees are the ones listed here
        // and those it adds itself. A key without a text is shown as the key.
        app.language.langObjEn = {
            {"commander_name_l1", "Vesper"},
            {"commander_name_l2", "Ember"},
            {"commander_name_l3", "Skye"},
            {"commander_name_h1", "Bastion"},
            {"heavy_infantry_commander_is_mandatory", "A heavy commander is needed."},
            {"line_a", "The towers are burning."},
            {"line_b", "Then we move at dawn."},
            {"line_c", "Hold the river."},
        };
    }

    double sg() const { return app.scaleGraphics; }
    // Without an act the story has no end action, and its last line leads to the world map.
    ScreenParams mission(const std::string& map, std::function<void()> act = {})
    {
        ScreenParams p;
        p.map_name = map;
        p.act = std::move(act);
        return p;
    }
    // Lets a line type to its end (a frame per character).
    void typeOut(screenStory& story)
    {
        // The bound keeps a line that never ends from hanging the run; the checks after the call
        // then fail on the unfinished text.
        for (int i = 0; i < 400 && story.typing(); ++i) frames(1);
    }
};

// No character of the text is cut short or malformed.
bool isValidUtf8(const std::string& text)
{
    // There is no increment because nextCodePoint moves pos past what it read. It answers U+FFFD
    // for malformed bytes, so a text that really holds that character would count as broken too.
    // An empty text is valid.
    for (std::size_t pos = 0; pos < text.size();)
        if (engine::nextCodePoint(text, pos) == 0xFFFD) return false;
    return true;
}

} // namespace

TEST(StoryFileTest, CrlfBlankLinesAndRunsOfTabsReadLikePlainLf)
{
    const std::string lf = "line_a\tl2\nline_b\tl1\t\tl2\thappy\nline_c\n";
    const std::string crlf =
        "\xEF\xBB\xBF\r\nline_a\tl2\r\n\r\n\r\nline_b\t\tl1\t\t\tl2\thappy\r\n\r\nline_c\r\n";
    const auto a = readStoryLines(lf);
    // The mark is three bytes long, and what is left starts with a blank line. The view points
    // into crlf, which outlives the call.
    const auto b = readStoryLines(std::string_view(crlf).substr(3)); // as read, the mark dropped
    // ASSERT, because the loop below indexes both lists up to 3.
    ASSERT_EQ(a.size(), 3u);
    ASSERT_EQ(b.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(a[i].text, b[i].text);
        EXPECT_EQ(a[i].person, b[i].person);
        EXPECT_EQ(a[i].hide, b[i].hide);
        EXPECT_EQ(a[i].emotion, b[i].emotion);
    }
    // The double TAB before l2 counts as one separator. Split at each TAB, the line would give an
    // empty hide and "l2" as the emotion.
    EXPECT_EQ(a[1].person, "l1");
    EXPECT_EQ(a[1].hide, "l2");
    EXPECT_EQ(a[1].emotion, "happy");
    // A column that is not there is nullopt, not an empty string.
    EXPECT_EQ(a[2].person, std::nullopt);
}

TEST_F(StoryTest, ByteOrderMarkIsDroppedFromAStoryFile)
{
    // A hex escape swallows the hex digits that follow it. The "l" ends this one, but a text
    // starting with a to f would have to go into a literal of its own.
    write("maps/en/intro_jungle.txt", "\xEF\xBB\xBFline_a\r\n");
    auto story = openStory([] {
        ScreenParams p;
        p.domain = "jungle";
        return p;
    }());
    ASSERT_EQ(story->lines.size(), 1u);
    EXPECT_EQ(story->lines[0].text, "line_a");
    // Level 1 of this item marks the intro as seen; it stays 0 when the story falls back to its
    // error line.
    EXPECT_EQ(login_obj_get_item_lvl(app.login_obj, "domain_intro_jungle"), 1);
}

TEST_F(StoryTest, MissionStoryNeedingAHeavyCommanderIsRefusedAndOpensTheHeadquarters)
{
    write("maps/en/map5.txt", "line_a\tLIGHTCOMMANDER\nline_b\tHEAVYCOMMANDER\n");
    bool ran = false;
    show_story(app, "map5", [&ran] { ran = true; });
    fadeIn();
    ASSERT_NE(current<screenStory>(), nullptr);
    EXPECT_TRUE(current<screenStory>()->lines.empty()) << "the story does not play";
    EXPECT_TRUE(messageShown("A heavy commander is needed."));
    // The refusal opens the headquarters from a timer, not at once, so the message can be checked
    // before these frames run.
    frames(20);
    EXPECT_EQ(built, std::vector<std::string>{"src.screenHQ"});
    EXPECT_FALSE(ran);
    EXPECT_EQ(login_obj_get_item_lvl(app.login_obj, "story_map5"), 0);

    // The headquarters' timer belongs to the refused screen: gone with it, it opens nothing.
    built.clear();
    // The same refusal again, but the player leaves before the timer fires. Twenty frames were
    // enough for the headquarters above, so finding the map alone in `built` shows that the timer
    // went with its screen.
    openStory(mission("map5"));
    app.director.changeScene(app, nullptr, "src.screenMap");
    frames(20);
    EXPECT_EQ(built, std::vector<std::string>{"src.screenMap"});

    app.login_obj.heavy = "h1";

    // With a heavy commander chosen the placeholders name the profile's two commanders.
    auto story = openStory(mission("map5"));
    // The same file plays now. LIGHTCOMMANDER became l2, the profile's light commander, and
    // HEAVYCOMMANDER the h1 set above.
    ASSERT_EQ(story->lines.size(), 2u);
    EXPECT_EQ(story->lines[0].person, "l2");
    EXPECT_EQ(story->lines[1].person, "h1");
    EXPECT_EQ(login_obj_get_item_lvl(app.login_obj, "story_map5"), 1);
}

TEST_F(StoryTest, NextCompletesATypingLineAndOnlyTheNextPressAdvances)
{
    write("maps/en/map11.txt", "line_a\tl2\nline_b\tl1\n");
    auto story = openStory(mission("map11"));
    // Three frames, three characters: "The".
    frames(3);
    EXPECT_EQ(story->dialogue->text(), "The");
    story->step();
    EXPECT_EQ(story->step_i, 1);
    EXPECT_EQ(story->dialogue->text(), "The towers are burning.");
    EXPECT_FALSE(story->typing());
    story->step();
    EXPECT_EQ(story->step_i, 2);
    EXPECT_EQ(story->dialogue->text(), "");
    frames(1);
    EXPECT_EQ(story->dialogue->text(), "T");
}

TEST_F(StoryTest, SkipOnTheFirstLineRunsTheEndActionAndTheStoryCountsAsSeen)
{
    write("maps/en/map11.txt", "line_a\tl2\nline_b\tl1\nline_c\n");
    write("maps/map11.json", R"({"nodes": []})"); // a battle opens only on a map that exists
    show_story(app, "map11", [this] { show_game(app, std::string("map11")); });
    fadeIn();
    auto story = current<screenStory>();
    ASSERT_NE(story, nullptr);
    // The mark is set as soon as the story opens, before a line is finished, so skipping cannot
    // lose it.
    EXPECT_EQ(login_obj_get_item_lvl(app.login_obj, "story_map11"), 1);
    frames(40); // the curtain has gone
    pressSkip();
    EXPECT_TRUE(story->dead);
    // The skip ends the story at once, but the battle is built only while the switch runs its
    // frames.
    fadeIn();
    EXPECT_EQ(built, std::vector<std::string>{"src.screenGame"});
    EXPECT_EQ(login_obj_get_item_lvl(app.login_obj, "story_map11"), 1);
}

TEST_F(StoryTest, WithoutEndActionTheLastNextOpensTheWorldMap)
{
    write("maps/en/map11.txt", "line_a\n");
    show_story(app, "map11", {});
    fadeIn();
    auto story = current<screenStory>();
    frames(2); // the curtain is fading out; touches pass through it
    // Two characters have been typed by now, so this press only fills in the rest of the line.
    pressNext();
    EXPECT_FALSE(story->dead) << "the first press completes the typing line";
    story->step();
    EXPECT_TRUE(story->dead);
    fadeIn();
    EXPECT_EQ(built, std::vector<std::string>{"src.screenMap"});
}

TEST_F(StoryTest, FourColumnLineShowsTheSpeakerWithHerEmotionAndHidesNoOneAbsent)
{
    // The third column hides a portrait and "x" names none on show; it is there so that "happy"
    // lands in the fourth column.
    write("maps/en/map11.txt", "line_a\tl1\nline_b\tl2\tx\thappy\n");
    auto story = openStory(mission("map11"));
    // The first step completes line_a, the second starts line_b.
    story->step();
    story->step();
    frames(10);
    // arrival lists the speakers still on show, in the order they came.
    EXPECT_EQ(story->arrival, (std::vector<std::string>{"l1", "l2"})) << "nobody left";
    typeOut(*story);
    EXPECT_EQ(story->dialogue->text(), "Then we move at dawn.");
    EXPECT_TRUE(story->plate->isVisible);
    EXPECT_EQ(story->nameText->text(), "Ember");
    EXPECT_EQ(colourShown(*story->portraits.at("l2").picture), colourOf("l2", "happy"));
    const Commander& ember = *findCommander(app.rules, "l2");
    EXPECT_NEAR(story->plate->fillColor.r, ember.colour.c1, 1e-6);
    EXPECT_NEAR(story->plate->fillColor.g, ember.colour.c2, 1e-6);
    EXPECT_NEAR(story->plate->fillColor.a, 0.8, 1e-6);
    // The plate is sized from the name's measured width, so it follows the text in whatever
    // language.
    EXPECT_NEAR(story->plate->w, story->nameText->width() + 10 * sg(), 1e-9);
    EXPECT_DOUBLE_EQ(story->plate->x, story->portraits.at("l2").group->x);
}

TEST_F(StoryTest, ThreeSpeakersStandLeftCentreAndRightWithTheEarlierTwoDimmed)
{
    write("maps/en/map11.txt", "line_a\tl1\nline_b\tl2\nline_c\tl3\nline_a\tl1\tl3\tangry\nline_b\tl2\tl3\n");
    auto story = openStory(mission("map11"));
    story->step(); // completes line 1
    story->step();
    story->step();
    story->step(); // line 3 typing
    // Eight frames in 333 ms make 24 frames a second. Positions and alphas are compared exactly
    // below, which holds only once the slides are over.
    frames(8);     // 333 ms: every slide has ended
    const double c = app.W / 2;
    const auto& p = story->portraits;
    // Places go by order of arrival: first left, second centre, third right. The right one is 150
    // from the centre, not 200. Only the current speaker has full alpha.
    EXPECT_DOUBLE_EQ(p.at("l1").group->x, c - 200 * sg());
    EXPECT_DOUBLE_EQ(p.at("l2").group->x, c);
    EXPECT_DOUBLE_EQ(p.at("l3").group->x, c + 150 * sg());
    EXPECT_DOUBLE_EQ(p.at("l1").group->alpha, 0.4);
    EXPECT_DOUBLE_EQ(p.at("l2").group->alpha, 0.4);
    EXPECT_DOUBLE_EQ(p.at("l3").group->alpha, 1);
    EXPECT_DOUBLE_EQ(story->plate->x, c + 150 * sg());
    EXPECT_DOUBLE_EQ(p.at("l3").group->yScale, sg() * app.leadersScale / 4);
    EXPECT_DOUBLE_EQ(p.at("l3").group->y, app.H - 80 * sg());

    // l3 leaves before l1 speaks again, angry: l1 comes forward and l2 stays dimmed.
    auto leaving = p.at("l3").group;
    story->step();
    story->step();
    EXPECT_EQ(story->arrival, (std::vector<std::string>{"l1", "l2"}));
    EXPECT_FALSE(leaving->removed());
    frames(8);
    EXPECT_TRUE(leaving->removed());
    frames(8);
    EXPECT_DOUBLE_EQ(p.at("l1").group->alpha, 1);
    EXPECT_DOUBLE_EQ(p.at("l2").group->alpha, 0.4);
    EXPECT_EQ(colourShown(*p.at("l1").picture), colourOf("l1", "angry"));
    // l1 comes back to the left place it got on arrival, although l3 has left the right one free.
    EXPECT_DOUBLE_EQ(story->plate->x, c - 200 * sg());
    EXPECT_EQ(story->portraitsLayer->children().back(), p.at("l1").group) << "the speaker is in front";

    // A hide naming a portrait already gone hides nothing.
    story->step();
    story->step();
    frames(8);
    EXPECT_EQ(story->arrival, (std::vector<std::string>{"l1", "l2"}));
    EXPECT_DOUBLE_EQ(p.at("l2").group->alpha, 1);
    EXPECT_DOUBLE_EQ(p.at("l1").group->alpha, 0.4);
}

TEST_F(StoryTest, StoryByIdIsFiveNarratorLinesWithoutPlateOrPortrait)
{
    // The lines are found by numbered keys, from 1 to 5, so no story file is written.
    for (int i = 1; i <= 5; ++i)
        app.language.langObjEn["kv27_story_by_id_doom_conquered_" + std::to_string(i)] =
            "Line " + std::to_string(i);
    bool ran = false;
    ScreenParams params;
    params.story_id = "doom_conquered";
    params.act = [&ran] { ran = true; };
    auto story = openStory(params);
    ASSERT_EQ(story->lines.size(), 5u);
    EXPECT_EQ(story->backdrop->numChildren(), 0u);
    for (int i = 1; i <= 5; ++i) {
        // With the line typed out, the single step below goes on to the next one. `ran` is checked
        // before that step, so the end action is shown to run on the fifth step and no sooner.
        typeOut(*story);
        EXPECT_EQ(story->dialogue->text(), "Line " + std::to_string(i));
        EXPECT_FALSE(story->plate->isVisible);
        EXPECT_FALSE(story->nameText->isVisible);
        EXPECT_TRUE(story->portraits.empty());
        EXPECT_FALSE(ran);
        story->step();
    }
    EXPECT_TRUE(ran);
}

TEST_F(StoryTest, KoreanLineTypedToItsEndNeverShowsABrokenCharacter)
{
    app.language.langObjEn["line_ko"] = "군주님, 정글의 탑들이 불타고 있습니다! 서둘러요.";
    write("maps/en/map11.txt", "line_ko\tl2\n");
    auto story = openStory(mission("map11"));
    const std::string full = app.language.get_txt("line_ko");
    // A local called frames would hide the fixture's frames(), which the loop calls.
    std::size_t frames_ = 0, last = 0;
    // The count goes up only while the line is typing, because && stops at the first false, so it
    // ends as the number of frames run. The text has 20 Hangul syllables of three bytes and 8
    // ASCII characters: 68 bytes but 28 frames.
    while (story->typing() && frames_++ < 200) {
        frames(1);
        const std::string& shown = story->dialogue->text();
        ASSERT_TRUE(isValidUtf8(shown)) << "frame " << frames_ << ": " << shown;
        // What is shown must be the start of the full text, so no wrong character may appear even
        // for a frame.
        ASSERT_EQ(full.compare(0, shown.size(), shown), 0);
        ASSERT_GT(shown.size(), last) << "a character a frame";
        last = shown.size();
    }
    EXPECT_EQ(story->dialogue->text(), full);
    EXPECT_EQ(frames_, 28u) << "one frame per character, not per byte";
}

TEST_F(StoryTest, MissingFilesGiveTheirFallbackLines)
{
    struct Case
    {
        const char* what;
        ScreenParams params;
        std::vector<std::string> texts;
        std::optional<std::string> person;
    };
    ScreenParams intro, map, commander;
    intro.domain = "desert";
    map.map_name = "map12";
    commander.commander = "l3";
    const std::vector<Case> cases = {
        {"intro", intro, {"error# missing intro for desert domain."}, std::nullopt},
        {"mission", map, {"error# missing story for map12"}, std::nullopt},
        {"commander",
         commander,
         {"You have won. I`m your prize.", "My army is yours.", "I submit to yours commands.",
          "My domain is now part of your Kingdom, my Suprime."},
         "l3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto story = openStory(c.params);
        ASSERT_EQ(story->lines.size(), c.texts.size());
        for (std::size_t i = 0; i < c.texts.size(); ++i) {
            // Compared through get_txt, since a conquer line holds a key such as
            // kv27_conquer_h1_02 and not the words themselves.
            EXPECT_EQ(app.language.get_txt(story->lines[i].text), c.texts[i]);
            EXPECT_EQ(story->lines[i].person, c.person);
        }
    }
    // A fallback line does not count as having seen the story, so the marks stay at 0.
    EXPECT_EQ(login_obj_get_item_lvl(app.login_obj, "domain_intro_desert"), 0);
    EXPECT_EQ(login_obj_get_item_lvl(app.login_obj, "story_map12"), 0);
    // A translated conquer line is not replaced by the built-in one.
    app.language.langObj = TextMap{{"kv27_conquer_h1_02", "Mon armée est à vous."}};
    commander.commander = "h1";
    auto story = openStory(commander);
    EXPECT_EQ(app.language.get_txt(story->lines[1].text), "Mon armée est à vous.");
}

TEST_F(StoryTest, BackdropIsTheBigDomainPictureElseTheSmallOne)
{
    // Each file has a flat colour of its own, so the colour shown tells which of the two was
    // loaded.
    writePicture("image/domains_big/jungle.png", {0, 255, 0, 255});
    writePicture("image/domains/toxic.png", {255, 0, 255, 255});
    write("maps/en/intro_jungle.txt", "line_a\n");
    write("maps/en/intro_toxic.txt", "line_a\n");
    for (const char* d : {"jungle", "toxic"}) {
        SCOPED_TRACE(d);
        ScreenParams p;
        p.domain = d;
        auto story = openStory(p);
        ASSERT_EQ(story->backdrop->numChildren(), 2u) << "the picture and the veil";
        auto picture = std::dynamic_pointer_cast<engine::Group>(story->backdrop->child(0));
        const bool big = std::string(d) == "jungle";
        const testsupport::RGBA expected =
            big ? testsupport::RGBA{0, 255, 0, 255} : testsupport::RGBA{255, 0, 255, 255};
        EXPECT_EQ(colourShown(*picture), expected);
        // The big picture is drawn at half the small one's scale and 100 * sg() lower.
        EXPECT_DOUBLE_EQ(picture->xScale, big ? sg() / 2 : sg());
        EXPECT_DOUBLE_EQ(picture->y, big ? app.H / 2 + 100 * sg() : app.H / 2);
        EXPECT_DOUBLE_EQ(story->backdrop->child(1)->alpha, 0.4);
    }
}

TEST_F(StoryTest, UnknownEmotionAndUnknownSpeaker)
{
    // Runs of TABs are one separator, so a hide column must be written before an emotion.
    write("maps/en/map11.txt", "line_a\tl2\tnobody\tgrumpy\nline_b\tstranger\n");
    auto story = openStory(mission("map11"));
    EXPECT_TRUE(messageShown("Dont know that emotion:grumpy."));
    // The unknown emotion brings up the message, yet the speaker still appears, with the plain
    // picture.
    EXPECT_EQ(colourShown(*story->portraits.at("l2").picture), colourOf("l2", "plain"));
    story->step();
    story->step();
    EXPECT_EQ(story->nameText->text(), "commander_name_stranger");
    // A speaker the rules do not know has no colour, so the plate is white, and the name shown is
    // its key.
    EXPECT_FLOAT_EQ(story->plate->fillColor.r, 1);
    EXPECT_FLOAT_EQ(story->plate->fillColor.g, 1);
    EXPECT_FLOAT_EQ(story->plate->fillColor.b, 1);
}

TEST_F(StoryTest, FilesLargerThanTheBoundAreRefusedWithTheirFallbackLines)
{
    // Just over the bound, as a damaged or foreign file might be; one just under it still plays.
    write("maps/en/intro_desert.txt", std::string(kMaxStoryFileBytes + 1, 'a'));
    // "LIGHTCOMMANDER " is 15 bytes, so the file has 15 + bound - 16 bytes, one less than the
    // bound. The placeholder stands in the text column to show that the names are put in there
    // too.
    write("maps/en/map12.txt", "LIGHTCOMMANDER " + std::string(kMaxStoryFileBytes - 16, 'b'));
    ScreenParams intro, map;
    intro.domain = "desert";
    map.map_name = "map12";
    auto refused = openStory(intro);
    ASSERT_EQ(refused->lines.size(), 1u);
    EXPECT_EQ(app.language.get_txt(refused->lines[0].text), "error# missing intro for desert domain.");
    EXPECT_TRUE(
        logs.contains("story: maps/en/intro_desert.txt is not read (it is larger than 4194304 bytes)"));
    auto played = openStory(map);
    ASSERT_EQ(played->lines.size(), 1u);
    // With l2 as the light commander this takes four characters, "l2 b": the name, the space and
    // the first of the b's.
    EXPECT_EQ(played->lines[0].text.substr(0, app.login_obj.light.size() + 2), app.login_obj.light + " b");
}

} // namespace game
