#include "engine/Log.h"
#include "game/screens/domain/MissionPanel.h"
#include "game/screens/domain/MissionPoint.h"
#include "game/screens/domain/screenDomain.h"
#include "game/screens/menu/screenMenu.h"
#include "game/shell/TintCache.h"
#include "game/shell/profile/Profile.h"
#include "game/shell/profile/Saves.h"
#include "tests/game/screens/ScreensFixture.h"

#include <fstream>

namespace game {

namespace {

class MainRoadTest : public test::ScreensFixture
{
protected:
    // The computer playing for the player does not win every battle: like a player, the test
    // attacks again from the domain screen, on the next seed, until it wins.
    MainRoadTest() { app.random.reseed(kFirstSeed); }
    static constexpr std::uint64_t kFirstSeed = 5;
    static constexpr int kAttempts = 8;

    // Presses the story screen's "skip" (its lowest navigation button).
    bool skipStory()
    {
        if (!current() || current()->name != "story") return false;
        const double sg = app.scaleGraphics;
        click(app.W - 60 * sg, app.H - 30 * sg);
        return true;
    }
    // Taps the screen's centre every few frames until the screen of that name stands.
    bool tapThrough(const std::string& name, int maxFrames)
    {
        return framesUntil(maxFrames, [&] {
            if (current() && current()->name == name) return true;
            if (runtime.frameCount() % 12 == 0) click(app.W / 2, app.H / 2);
            return false;
        });
    }

    // Waits for the battle's end and taps through its pages back to the domain screen; true on a win.
    bool playBattleOut()
    {
        EXPECT_TRUE(framesUntil(24 * 60 * 10, [&] { return app.battleDecided(); }))
            << "the computer did not finish the battle in ten minutes";
        const bool won = app.battleOutcome && app.battleOutcome->result == "win";
        EXPECT_TRUE(tapThrough("domain", 24 * 60)) << "the end pages did not lead back to the domain screen";
        return won;
    }
    // From the domain screen, the first point's "attack"; its story is skipped when it plays.
    bool attackFirstMission()
    {
        const auto domain = currentAs<ScreenDomain>();
        if (!domain || domain->points.empty()) return false;
        frames(20);
        clickOn(*domain->points.at(0));
        frames(30);
        clickOn(*domain->panel->btn1);
        if (!framesUntil(600, [&] { return current() && current()->name != "domain"; })) return false;
        frames(40);
        if (current()->name == "story" && (!skipStory() || !openOn("game", 600))) return false;
        return current()->name == "game";
    }

    // The battle played by the computer until it is won (attacked again after a loss), the end
    // pages tapped through, and the domain screen with the first star and the second mission
    // open; the save holds them.
    void winAndComeBack(const std::string& first)
    {
        bool won = false;
        for (int attempt = 1; attempt <= kAttempts && !won; ++attempt) {
            if (attempt > 1) {
                app.random.reseed(kFirstSeed + static_cast<std::uint64_t>(attempt));
                ASSERT_TRUE(attackFirstMission()) << "attempt " << attempt;
            }
            app.battleOutcome.reset();
            won = playBattleOut();
            if (HasFailure()) return;
        }
        ASSERT_TRUE(won) << "the computer lost the first jungle mission " << kAttempts << " times";
        frames(40);

        const auto domain = currentAs<ScreenDomain>();
        ASSERT_NE(domain, nullptr);
        EXPECT_EQ(domain->domain, "jungle");
        ASSERT_GE(domain->points.size(), 2u);
        EXPECT_GE(domain->points[0]->stars, 1) << "the first star is shown";
        EXPECT_FALSE(domain->points[1]->locked) << "the second mission is open";

        ASSERT_TRUE(waitForSaves(app));
        std::ifstream save(documents / "save04.json");
        ASSERT_TRUE(save.good());
        const auto stored = nlohmann::json::parse(save);
        EXPECT_GE(stored.at("maps_stats").at(first).at("stars").get<double>(), 1);
        EXPECT_GT(stored.at("gold").get<double>(), 5000) << "the mission's loot";
        EXPECT_GT(stored.at("items").value("commander_xp_l2", 0), 0) << "the chosen commander's experience";
    }
};

} // namespace

// The whole road of a new player with injected clicks: menu, campaign, the jungle intro, the
// first mission's story, its battle played by the computer to a win, the end pages, and back on
// the domain screen with the first star and the second mission open.
TEST_F(MainRoadTest, ANewProfileWinsTheFirstJungleMissionAndComesBackToTheDomain)
{
    app.autoplay = true;
    const auto menu = currentAs<ScreenMenu>();
    ASSERT_NE(menu, nullptr);
    const Domain& jungle = *findDomain(app.rules, "jungle");
    const std::string first = "map" + std::to_string(jungle.maps.at(0));
    clickOn(*menu->listButtons.at(0)); // campaign
    ASSERT_TRUE(openOn("story")) << "the jungle intro";
    ASSERT_TRUE(skipStory());
    ASSERT_TRUE(openOn("story")) << "the first mission's story";
    ASSERT_TRUE(skipStory());
    ASSERT_TRUE(openOn("game", 600));
    winAndComeBack(first);
}

// The second half of the road on its own: the first jungle mission attacked from the domain
// screen once its story was seen, won by the computer, and the way back.
TEST_F(MainRoadTest, TheFirstJungleMissionAttackedFromTheDomainScreenIsWonAndShowsItsStar)
{
    app.autoplay = true;
    const Domain& jungle = *findDomain(app.rules, "jungle");
    const std::string first = "map" + std::to_string(jungle.maps.at(0));
    ASSERT_TRUE(loadMapObj(app, first)) << "the campaign maps are in the resources";
    login_obj_add_item_lvl(app.login_obj, "story_" + first);
    show_domain(app, "jungle");
    ASSERT_TRUE(openOn("domain"));
    const auto domain = currentAs<ScreenDomain>();
    clickOn(*domain->points.at(0));
    frames(30);
    clickOn(*domain->panel->btn1);
    EXPECT_DOUBLE_EQ(app.login_obj.energy, 90);
    ASSERT_TRUE(openOn("game", 600));
    winAndComeBack(first);
}

} // namespace game
