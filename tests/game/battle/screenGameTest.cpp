/*
 * Opens battle screens on the shared fixture and checks their state from creation to teardown. A
 * screen settles its map, sides and skill levels when it is created, so the tests change the
 * player's record and the map document first and open the battle after. Loading is a queue that
 * advances with the frames: it builds the nodes, and the battle stays paused until it is over.
 * Tests that need nodes therefore use a fully loaded battle, and the last ones tear the screen
 * down at different moments to see that nothing runs on.
 */
#include "BattleFixture.h"
#include "engine/display/Image.h"
#include "engine/display/Text.h"
#include "engine/media/PixelImage.h"
#include "engine/runtime/Events.h"
#include "game/battle/hives/Hive.h"
#include "game/lib/SideColour.h"
#include "game/lib/TintNames.h"
#include "game/shell/TintCache.h"
#include "game/shell/profile/Profile.h"
#include "tests/support/Pixels.h"

#include <algorithm>
#include <gmock/gmock.h>
#include <regex>

namespace game {
namespace {

using testing::ElementsAre;

// Drops the zero entries, so that a skill left out and a skill at 0 compare as equal and an
// expected table lists just what a side has.
Skills nonZero(const Skills& skills)
{
    Skills kept;
    for (const auto& [name, value] : skills)
        if (value != 0) kept[name] = value;
    return kept;
}

using BattleScreenTest = BattleFixture;

TEST_F(BattleScreenTest, WithoutParamsOpensMap37ForSideOneWithTheAiOn)
{
    auto battle = screenGame::create(app, rt, nullptr);
    EXPECT_EQ(battle->name, "game");
    EXPECT_EQ(battle->map_name, "map37");
    EXPECT_EQ(battle->player_gid, 1);
    EXPECT_TRUE(battle->ai);
    EXPECT_TRUE(battle->ai_retard) << "a new player has won nothing";
    EXPECT_FALSE(battle->upgradesAllowed);
    // No map37 anywhere: the new empty map.
    EXPECT_EQ(battle->doc.tag, "New Map");
    EXPECT_TRUE(battle->doc.nodes.empty());

    const GamePlayer& player = battle->game_players[1];
    EXPECT_FALSE(player.ai);
    EXPECT_EQ(player.light, "l2");
    EXPECT_EQ(player.flag, "l2");
    EXPECT_EQ(player.skills, commanders_calc_skills(app, false));
    for (int side : {0, 2, 8}) {
        const GamePlayer& computer = battle->game_players[side];
        EXPECT_TRUE(computer.ai);
        EXPECT_EQ(computer.flag, "rnd");
        EXPECT_EQ(computer.uuid, 1);
        EXPECT_TRUE(nonZero(computer.skills).empty()) << "side " << side;
        EXPECT_FALSE(computer.light);
    }
    // HUD counters in a row along the bottom edge, right of the spell bar, 44 sg apart and more.
    const std::vector<std::pair<engine::Group*, engine::Group*>> rows = {
        {battle->squadsico.get(), battle->squadstxt.get()},
        {battle->populationico.get(), battle->populationtxt.get()},
        {battle->hivesico.get(), battle->hivestxt.get()}};
    // Each counter is an icon with its text to the right, and the next icon lies at least 88
    // beyond that text's x. Child 4 is the front copy of the text; a newly created battle still
    // shows the placeholder xxx in it.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].first->parent(), battle->facemc.get());
        EXPECT_DOUBLE_EQ(rows[i].first->y, 720 - 44);
        if (i > 0) EXPECT_GE(rows[i].first->x, rows[i - 1].second->x + 88);
        EXPECT_GT(rows[i].second->x, rows[i].first->x);
        auto front = std::dynamic_pointer_cast<engine::Text>(rows[i].second->child(4));
        ASSERT_TRUE(front);
        EXPECT_EQ(front->text(), "xxx");
        EXPECT_DOUBLE_EQ(front->size(), 24);
    }
    // An unknown skill and a side number outside the table both give 0 instead of failing.
    EXPECT_EQ(battle->getSkill(1, "no_such_skill"), 0);
    EXPECT_EQ(battle->getSkill(42, "dmg_light"), 0);
}

// The README tells a new player when upgrading unlocks; it must name the number the battle uses.
TEST_F(BattleScreenTest, UpgradesUnlockAfterTheWinsTheReadmeNames)
{
    // A missing README becomes an empty text and fails at the search below. There, [^.]* keeps the
    // match from running on into a later sentence, so the captured word is the one said together
    // with upgrading. The match points into this string, which has to stay alive while it is read.
    const std::string readme =
        engine::readWholeFile(std::filesystem::path(OD_TEST_FIXTURES) / "../README.md").value_or("");
    std::smatch said;
    ASSERT_TRUE(std::regex_search(readme, said, std::regex(R"(won (\w+) maps of the campaign[^.]*upgrade)")))
        << "the README says when upgrading unlocks";
    // The index plus one is the number: "three" is found at index 2 and gives 3. A number in
    // digits or above eight ends the test.
    const std::vector<std::string> words{"one", "two", "three", "four", "five", "six", "seven", "eight"};
    const auto word = std::find(words.begin(), words.end(), said[1].str());
    ASSERT_NE(word, words.end()) << said[1];
    const int needed = static_cast<int>(word - words.begin()) + 1;

    const std::vector<int>& maps = app.rules.domains.at("toxic").maps;
    ASSERT_GE(static_cast<int>(maps.size()), needed);
    // Each round clears the record, wins the first maps of the toxic domain with one star each and
    // opens a new battle. Counts below the needed one have to refuse and the needed one has to
    // allow, which catches a limit that is off by one either way.
    for (int won = 0; won <= needed; ++won) {
        app.login_obj.maps_stats.clear();
        for (int i = 0; i < won; ++i)
            app.login_obj.maps_stats["map" + std::to_string(maps[i])] = {{"stars", 1}};
        ASSERT_EQ(login_obj_get_wins_total(app), won);
        EXPECT_EQ(open("map1")->upgradesAllowed, won == needed) << won << " wins";
    }
}

// The images inside a HUD icon copy, front last.
void collectImages(const engine::DisplayObject& object, std::vector<const engine::Image*>& out)
{
    // The walk is depth first in child order, so an image behind another comes earlier in the
    // result. The pointers are borrowed and hold only while the tree lives.
    if (const auto* image = dynamic_cast<const engine::Image*>(&object)) out.push_back(image);
    if (const auto* group = dynamic_cast<const engine::Group*>(&object))
        for (const auto& child : group->children()) collectImages(*child, out);
}

TEST_F(BattleScreenTest, HudIconsShowABlurredPlainCopyUnderOneInTheColourOfTheSidesArt)
{
    // The pictures are white, so what an icon copy shows is its fill colour itself. They are
    // written before a battle is opened, as its icons need them.
    for (const char* name : {"squads", "population", "hives"})
        ASSERT_TRUE(engine::savePng(*testsupport::solid(8, 8, {255, 255, 255, 255}),
                                    app.resourcesDir / "image/ico" / (std::string(name) + "1.png")));
    // A picture in the art's team colour, tinted by the tint cache as the battle's art is.
    const engine::Color team = kArtTeamColour;
    // Colours run from 0 to 1 and pixels from 0 to 255; rounding turns 0.5 into 128. The
    // comparison below allows a difference of 2, as the art's colour went through a tinted picture
    // and the icon's is a plain fill colour.
    const auto byte = [](float v) { return static_cast<int>(std::lround(v * 255)); };
    ASSERT_TRUE(engine::savePng(*testsupport::solid(4, 4, {byte(team.r), byte(team.g), byte(team.b), 255}),
                                app.resourcesDir / "image/team.png"));
    for (int side : {1, 2, 3}) {
        SCOPED_TRACE(side);
        const GidStats& row = app.rules.gid_stats[static_cast<std::size_t>(side)];
        createImageShader(app, "image/team.png", row.hue, row.saturation);
        const auto tinted = loadTintCopy(app, tintedImageName("image/team.png", row.hue, row.saturation));
        ASSERT_TRUE(tinted);
        const testsupport::RGBA art = testsupport::at(*tinted, 1, 1);

        auto battle = open("map37", side);
        for (const auto* ico :
             {battle->squadsico.get(), battle->populationico.get(), battle->hivesico.get()}) {
            std::vector<const engine::Image*> copies;
            collectImages(*ico, copies);
            ASSERT_EQ(copies.size(), 2u);
            ASSERT_TRUE(copies[0]->fillEffect);
            EXPECT_EQ(copies[0]->fillEffect->name, "filter.blur") << "the lower copy is blurred";
            EXPECT_EQ(copies[0]->fillColor.r, 1) << "and untinted";
            EXPECT_FALSE(copies[1]->fillEffect);
            const engine::Color hud = copies[1]->fillColor;
            EXPECT_NEAR(byte(hud.r), art[0], 2) << "the upper copy shows the colour of the side's hives";
            EXPECT_NEAR(byte(hud.g), art[1], 2);
            EXPECT_NEAR(byte(hud.b), art[2], 2);
        }
    }
}

TEST_F(BattleScreenTest, MultiplayerTurnsTheAiOffAndBadParamsFallBack)
{
    // Multiplayer switches the AI off for the battle and for side 2. Side 12 and a map name with a
    // path in it are replaced by the defaults, 1 and map37, each with a line in the log, and the
    // battle still opens.
    GameParams params;
    params.multiplayer = true;
    params.player_gid = 12;
    params.map_name = "../save04";
    auto battle = screenGame::create(app, rt, &params);
    EXPECT_FALSE(battle->ai);
    EXPECT_FALSE(battle->game_players[2].ai);
    EXPECT_EQ(battle->player_gid, 1);
    EXPECT_EQ(battle->map_name, "map37");
    EXPECT_TRUE(log.contains("out of 0..8"));
    EXPECT_TRUE(log.contains("not a map name"));
}

TEST_F(BattleScreenTest, WorldLayersStackInTheirOrder)
{
    auto battle = screenGame::create(app, rt, nullptr);
    const std::vector<engine::DisplayObject*> expected = {
        battle->background.get(),   battle->propsLayer.get(),  battle->rainLayer.get(),
        battle->overlayLayer.get(), battle->front.get(),       battle->fogLayer.get(),
        battle->markersLayer.get(), battle->gfxLower.get(),    battle->nodesLayer.get(),
        battle->previewLayer.get(), battle->squadsLayer.get(), battle->gfxmc.get(),
        battle->ambientLayer.get()};
    std::vector<engine::DisplayObject*> actual;
    for (const auto& child : battle->gamemc->children()) actual.push_back(child.get());
    EXPECT_EQ(actual, expected);
    EXPECT_EQ(battle->child(0), battle->gamemc);
    EXPECT_EQ(battle->child(1), battle->facemc);
    // The world takes the zoom option's scale (it fills a 1280 x 720 window), centred across, at
    // the top.
    EXPECT_DOUBLE_EQ(battle->gamemc->xScale, 720 / 1024.0);
    EXPECT_DOUBLE_EQ(battle->gamemc->yScale, 720 / 1024.0);
    // At this scale the world is 1440 wide, which is 2048 * 720 / 1024; centring it in 1280 puts
    // its left edge at -80 and leaves 80 outside the window on each side.
    EXPECT_DOUBLE_EQ(battle->gamemc->x, (1280 - 1440) / 2.0);
    EXPECT_DOUBLE_EQ(battle->gamemc->y, 0);

    // After a bridge row was added on top and layers were moved, clearing restacks them and empties
    // rain, overlay, fog and both effect layers.
    battle->gamemc->insert(std::make_shared<engine::Group>());
    battle->gamemc->toBack(battle->ambientLayer.get());
    battle->gamemc->toBack(battle->nodesLayer.get());
    for (auto* layer : {battle->rainLayer.get(), battle->fogLayer.get(), battle->markersLayer.get(),
                        static_cast<engine::Group*>(battle->gfxmc.get())})
        layer->add<engine::Group>();
    battle->clearGameStage();
    const auto& kids = battle->gamemc->children();
    const std::size_t n = kids.size();
    // The 13 layers and the added row. Positions are counted from the top because the row shifts
    // those counted from the bottom: rain at n - 11 is index 3, where it was 2 in the untouched
    // world.
    ASSERT_EQ(n, 14u);
    EXPECT_EQ(kids[n - 1].get(), battle->ambientLayer.get());
    EXPECT_EQ(kids[n - 2].get(), battle->gfxmc.get());
    EXPECT_EQ(kids[n - 5].get(), battle->nodesLayer.get());
    EXPECT_EQ(kids[n - 11].get(), battle->rainLayer.get());
    EXPECT_EQ(battle->rainLayer->numChildren(), 0u);
    EXPECT_EQ(battle->fogLayer->numChildren(), 0u);
    EXPECT_EQ(battle->gfxmc->numChildren(), 0u);
    EXPECT_EQ(battle->markersLayer->numChildren(), 1u)
        << "the markers layer is emptied by the redraw, not here";
}

TEST_F(BattleScreenTest, TechDomainAfterTwoWinsSetsUpSidesTwoAndThree)
{
    // Both wins have to be in the record before the battle opens, because the level and skills of
    // the computer's sides are settled by then.
    app.login_obj.maps_stats["map3"] = {{"stars", 2}};
    app.login_obj.maps_stats["map9"] = {{"stars", 1}};
    shipMap("map3", "tech.json");
    auto battle = open("map3");
    ASSERT_EQ(battle->ai_skills_level, 7);

    // Eight of the ten values are multiples of level 7, such as starting_nano 5 * 7 = 35 and
    // tesla_dmg 15 * 7 = 105; the two damage skills at 60 are not.
    const Skills expected = {{"nanoadd", 7},        {"dmg_crit_c", 7},   {"dmg_crit_v", 14},
                             {"starting_nano", 35}, {"tesla_reload", 7}, {"barrier_home", 21},
                             {"tesla_dmg", 105},    {"squad_size", 21},  {"dmg_light", 60},
                             {"dmg_heavy", 60}};
    const GamePlayer& side2 = battle->game_players[2];
    const GamePlayer& side3 = battle->game_players[3];
    EXPECT_EQ(nonZero(side2.skills), expected);
    EXPECT_EQ(nonZero(side3.skills), expected);
    EXPECT_EQ(side2.cid, 3);
    EXPECT_EQ(side2.flag, "l2");
    EXPECT_EQ(side3.flag, "h2");
    // Side 2 has cid 3 and takes the tint of row 3, so side 3 gets row 2 in exchange and the two
    // do not end up with the same row.
    EXPECT_EQ(side2.hue, app.rules.gid_stats[3].hue);
    EXPECT_EQ(side2.saturation, app.rules.gid_stats[3].saturation);
    EXPECT_EQ(side3.hue, app.rules.gid_stats[2].hue) << "cid 3 gives side 3 the tint of row 2";
    EXPECT_EQ(side3.saturation, app.rules.gid_stats[2].saturation);
    for (const GamePlayer* side : {&side2, &side3}) {
        EXPECT_EQ(side->light, "l2");
        EXPECT_EQ(side->heavy, "h2");
    }
    EXPECT_EQ(battle->getSkill(2, "starting_nano"), 35);
    EXPECT_TRUE(nonZero(battle->game_players[4].skills).empty());
}

TEST_F(BattleScreenTest, DoomDomainTakesComputerSkillsAtItsLevel)
{
    shipText("map50", R"({"tag": "Doom", "domain": "doom", "nodes": []})");
    auto battle = open("map50");
    ASSERT_EQ(battle->ai_skills_level, 20);
    // The new player owns l2 as light commander: the computer side takes its active and passive
    // skills at level 20, five squad points per level above 1, and barrier_home raised to 20.
    const Skills expected = {{"nanoadd", 20},
                             {"dmg_crit_c", 20},
                             {"dmg_crit_v", 40},
                             {"starting_nano", 100},
                             {"barrier_home", 20},
                             {"extra_squad_size_light", 95},
                             {"extra_squad_size_heavy", 95}};
    EXPECT_EQ(nonZero(battle->game_players[2].skills), expected);
    EXPECT_EQ(battle->game_players[2].flag, "h5");
    EXPECT_EQ(battle->game_players[2].light, "l6");
    EXPECT_EQ(battle->game_players[3].flag, "rnd");
    EXPECT_TRUE(nonZero(battle->game_players[3].skills).empty());
}

TEST_F(BattleScreenTest, MapWithoutDomainKeepsLevelZeroSides)
{
    shipText("map51", R"({"tag": "Plain", "nodes": []})");
    auto battle = open("map51");
    EXPECT_FALSE(battle->ai_skills_level);
    for (int side = 2; side <= 8; ++side) EXPECT_TRUE(nonZero(battle->game_players[side].skills).empty());
}

TEST_F(BattleScreenTest, LoadingQueueRunsOneStepPerShownFrameUpTo100)
{
    shipMap("map3", "tech.json");
    auto battle = open("map3");
    std::vector<std::string> texts;
    double alpha = 0;
    std::vector<std::string> music;
    int frameLoops = 0;
    // The hooks can be set after opening, because the queue does nothing before the next frame.
    battle->hooks.loadingAlpha = [&] { return alpha; };
    battle->hooks.setLoadingText = [&](const std::string& t) { texts.push_back(t); };
    battle->hooks.playMusic = [&](const std::string& track) { music.push_back(track); };
    battle->hooks.frameLoop = [&](screenGame&, double) { ++frameLoops; };

    frame();
    frame();
    EXPECT_TRUE(texts.empty()) << "nothing runs while the window fades in";
    alpha = 1;
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_TRUE(battle->pause);
    EXPECT_TRUE(music.empty());
    frame();
    // The percentages are sevenths cut to whole numbers: 2/7 gives 28, 3/7 gives 42, up to 7/7.
    // The first text already reads 2/7, so six frames bring six texts, and the music starts with
    // the sixth.
    EXPECT_THAT(texts, ElementsAre("loading: 28%", "loading: 42%", "loading: 57%", "loading: 71%",
                                   "loading: 85%", "loading: 100%"));
    ASSERT_EQ(music.size(), 1u);
    EXPECT_THAT(music[0], testing::MatchesRegex("Ombrel Games [2-6] master"));
    EXPECT_EQ(battle->nodes.size(), 3u) << "the map was built by the queue";
    EXPECT_FALSE(battle->loaded());

    // The time comes from nine frames, 2 + 6 + 1, of 1000/24 ms each, which make 375, plus this
    // 0.5. The ninth frame ends the pause without running the frame loop, so the two frames after
    // it count 2.
    clock->advance(0.5);
    frame();
    EXPECT_TRUE(battle->loaded());
    EXPECT_FALSE(battle->pause);
    EXPECT_TRUE(log.contains("gameHandler:game loaded in 375.5ms")) << "nine frames and a half millisecond";
    frame();
    frame();
    EXPECT_EQ(frameLoops, 2);
}

TEST_F(BattleScreenTest, GetFreeIdCountsOnFromTheLastOne)
{
    shipText("map52", R"({"nodes": [
        {"id": "1", "x": 0, "y": 0, "utype": "point", "neighbors": []},
        {"id": "2", "x": 10, "y": 0, "utype": "point", "neighbors": []},
        {"id": "3", "x": 20, "y": 0, "utype": "point", "neighbors": []},
        {"id": "4", "x": 30, "y": 0, "utype": "point", "neighbors": []},
        {"id": "5", "x": 40, "y": 0, "utype": "point", "neighbors": []}]})");
    auto battle = openLoaded("map52");
    EXPECT_EQ(battle->getFreeId(), "6");
    battle->addPoint(50, 0, "6", false);
    // Marking the point dead and redrawing is what removes it and leaves id 2 unused. The next id
    // is still 7, because gaps are not filled.
    battle->node("2")->dead = true;
    battle->redrawConnections();
    ASSERT_EQ(battle->node("2"), nullptr);
    EXPECT_EQ(battle->getFreeId(), "7");
}

TEST_F(BattleScreenTest, AfterRemoveAllNoEventReachesTheBattle)
{
    shipMap("map3", "tech.json");
    // Counted before the battle exists, so that the end of the test can ask for the same number.
    const std::size_t listening = rt.listenerCount();
    auto battle = openLoaded("map3");
    Hive& own = *screenGame::asHive(battle->node("1"));
    ASSERT_EQ(own.gid, 1);
    // A finger 40 units above hive 1 (300, 500) lies on it; the mouse somewhere on the map.
    const double fx = battle->gamemc->x + 300 * battle->gamemc->xScale;
    // World units times the scale plus the world's offset give window units: at a scale of 720 /
    // 1024 and offset 0, y 460 becomes 323.4.
    const double fy = battle->gamemc->y + 460 * battle->gamemc->yScale;
    // The same round of events is sent before and after the teardown. The first round proves that
    // the events do reach a living screen, so silence in the second means something.
    const auto events = [&] {
        frame();
        engine::MouseEvent move;
        move.x = 200;
        move.y = 300;
        rt.mouse(move);
        rt.key({"d", "down"});
        rt.touch(engine::TouchPhase::began, fx, fy);
    };
    // The screen's own listeners answer every kind of event while it lives ...
    const long long before = battle->battleFrames;
    events();
    EXPECT_GT(battle->battleFrames, before);
    EXPECT_EQ(battle->input.mouseX, 200);
    EXPECT_TRUE(battle->keys["d"]);
    EXPECT_TRUE(own.selected);
    ASSERT_TRUE(own.touchTime);
    rt.touch(engine::TouchPhase::ended, fx, fy);
    rt.key({"d", "up"});

    // ... and none of them once it is torn down.
    battle->removeAll();
    EXPECT_TRUE(battle->dead);
    EXPECT_TRUE(battle->gfxmc->removed());
    // Reset by hand to values the second round would change, so that a listener left behind would
    // show.
    battle->input.mouseX = 0;
    battle->keys.clear();
    own.touchTime.reset();
    const long long frames = battle->battleFrames;
    clock->advance(1000); // past the double-touch time
    events();
    frame();
    EXPECT_EQ(battle->battleFrames, frames) << "the frame loop stopped";
    EXPECT_EQ(battle->input.mouseX, 0) << "the mouse listener is gone";
    EXPECT_TRUE(battle->keys.empty()) << "the key listener is gone";
    EXPECT_FALSE(own.selected) << "the world's touch handler is gone";
    EXPECT_FALSE(own.touchTime);
    EXPECT_FALSE(battle->input.marker);
    // Not only ignored: no listener of the screen stays behind.
    EXPECT_EQ(rt.listenerCount(), listening);
}

TEST_F(BattleScreenTest, QueueStopsWhenTheScreenGoesAwayWhileLoading)
{
    shipMap("map3", "tech.json");
    auto battle = open("map3");
    // One frame is not enough to build the map. The ten after the teardown would be: in the queue
    // test, loading took seven once its window was shown.
    frame();
    battle->removeAll();
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_FALSE(battle->loaded());
    EXPECT_TRUE(battle->nodes.empty()) << "the map is never built for a dead screen";
    EXPECT_FALSE(log.contains("gameHandler:game loaded in "));
}

TEST_F(BattleScreenTest, WindowClosingAfterTheScreenWentAwayStartsNothing)
{
    shipMap("map3", "tech.json");
    auto battle = open("map3");
    std::function<void()> onClosed;
    int frameLoops = 0;
    // Keeping the callback instead of calling it holds the window open, so the test chooses when
    // it closes. Until then the battle stays paused, though the queue's steps are done.
    battle->hooks.closeLoading = [&](std::function<void()> done) { onClosed = std::move(done); };
    battle->hooks.frameLoop = [&](screenGame&, double) { ++frameLoops; };
    load(*battle);
    ASSERT_TRUE(onClosed) << "the queue closes the window when its steps are done";
    EXPECT_TRUE(battle->pause);
    battle->removeAll();
    // The window reports its closing only after the teardown. The callback has to notice the dead
    // screen, or it would end the pause and let the next frame run the frame loop.
    onClosed();
    frame();
    EXPECT_TRUE(battle->pause);
    EXPECT_EQ(frameLoops, 0);
    EXPECT_FALSE(log.contains("gameHandler:game loaded in "));
}

} // namespace
} // namespace game
