// The campaign report: the profiles its walk builds, its battles in child processes, and the check
// that every mission of the first domain is won in one of two seeds with the profile of its stage.
#include "Battle.h"
#include "HeadlessGame.h"
#include "Report.h"
#include "Stages.h"
#include "engine/files/AtomicFile.h"
#include "game/shell/profile/Saves.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace report {
namespace {

const std::filesystem::path kResources = OD_RESOURCES;
constexpr std::size_t kFirstDomainMissions = 5;
constexpr double kCheckCapSeconds = 10 * 60;

nlohmann::json savedJson(const Stage& s)
{
    return nlohmann::json::parse(s.save);
}

TEST(CampaignReport, ArrivingAtTheSecondDomainTheProfileHoldsTheFirstDomainWonWithTwoStars)
{
    const std::vector<Stage> stages = walkCampaign(kResources, kFirstDomainMissions + 1);
    ASSERT_EQ(stages.size(), kFirstDomainMissions + 1);
    for (std::size_t i = 0; i < kFirstDomainMissions; ++i) EXPECT_EQ(stages[i].domain, "jungle");
    EXPECT_EQ(stages.front().map, "map11") << "the domain's first mission opens the campaign";
    EXPECT_EQ(stages.back().domain, "toxic");

    const nlohmann::json first = savedJson(stages.front());
    EXPECT_TRUE(first.value("maps_stats", nlohmann::json::object()).empty()) << "a new profile";
    const nlohmann::json arriving = savedJson(stages.back());
    const nlohmann::json& won = arriving.at("maps_stats");
    for (std::size_t i = 0; i < kFirstDomainMissions; ++i) {
        ASSERT_TRUE(won.contains(stages[i].map)) << stages[i].map;
        EXPECT_EQ(won.at(stages[i].map).at("stars"), 2) << stages[i].map;
    }
    // The domain's leader, granted by its fourth win, is the chosen heavy commander.
    const nlohmann::json& items = arriving.at("items");
    EXPECT_GE(items.value("commander_h1", 0), 1);
    EXPECT_EQ(arriving.value("heavy", ""), "h1");
    EXPECT_TRUE(stages.back().commanders.ends_with(", h1 1")) << stages.back().commanders;
    // One armory point bought after each win, and the experience the wins earned.
    long long points = 0;
    for (const auto& [name, value] : items.items())
        if (name.size() > 4 && name.ends_with("_pts")) points += value.get<long long>();
    EXPECT_EQ(points, static_cast<long long>(kFirstDomainMissions));
    EXPECT_GT(items.value("commander_xp_l2", 0), 0);
    EXPECT_LT(arriving.at("gold").get<double>(), first.at("gold").get<double>() + 5 * 500)
        << "the rewards were spent";
}

TEST(CampaignReport, ABattleInAChildProcessIsTheBattleOfThisProcess)
{
    const std::vector<Stage> stages = walkCampaign(kResources, 1);
    ASSERT_EQ(stages.size(), 1u);
    Runner runner{OD_REPORT_PROGRAM, kResources, 1, 1};
    const std::vector<MissionReport> missions = playStages(stages, runner);
    ASSERT_EQ(missions.size(), 1u);
    ASSERT_EQ(missions[0].battles.size(), 1u);
    const BattleResult child = missions[0].battles[0];
    const BattleResult here = playBattle(kResources, stages[0].save, stages[0].map, 1);
    EXPECT_NE(here.result, "undecided");
    EXPECT_EQ(resultLine(child), resultLine(here));
    EXPECT_GT(here.mapHives, 0);
    EXPECT_LE(here.hives, here.peakHives);
    if (here.result == "loss") {
        EXPECT_EQ(here.hives, 0);
    }
    const std::string table = reportTable(missions, 1);
    EXPECT_NE(table.find("  1  map11  jungle"), std::string::npos) << table;
    EXPECT_NE(table.find("summary: "), std::string::npos) << table;
}

int runReport(const std::string& args)
{
    return std::system((std::string(OD_REPORT_PROGRAM) + " " + args + " >/dev/null 2>&1").c_str());
}

// A stage's profile written to a folder is the one its battles are played with, so a person can
// play the mission with it; a mission outside the campaign writes nothing.
TEST(CampaignReport, WritesTheProfileOfAStageIntoADocumentsFolder)
{
    ScratchFolder scratch("campaign-report-stage");
    const std::filesystem::path docs = scratch.path() / "docs";
    ASSERT_EQ(runReport("--write-stage 2 " + docs.string()), 0);
    const auto written = engine::readWholeFile(docs / game::kSaveFile);
    ASSERT_TRUE(written);
    const std::vector<Stage> stages = walkCampaign(kResources, 3, {"map2"});
    ASSERT_EQ(stages.size(), 1u);
    nlohmann::json expected = savedJson(stages[0]), seen = nlohmann::json::parse(*written);
    expected.erase("energy_date"); // the wall clock of each walk
    seen.erase("energy_date");
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(expected.at("maps_stats").size(), 2u) << "map11 and map1 won before it";

    const std::filesystem::path none = scratch.path() / "none";
    EXPECT_NE(runReport("--write-stage 999 " + none.string()), 0);
    EXPECT_FALSE(std::filesystem::exists(none));
}

class FirstDomainMission : public testing::TestWithParam<std::size_t>
{
};

// Lost in both seeds, a mission of the first domain would stop most new players.
TEST_P(FirstDomainMission, IsWonInOneOfTwoSeedsWithTheProfileOfItsStage)
{
    const std::vector<Stage> stages = walkCampaign(kResources, GetParam() + 1);
    ASSERT_EQ(stages.size(), GetParam() + 1);
    const Stage& stage = stages.back();
    ASSERT_EQ(stage.domain, "jungle");
    std::string seen;
    for (std::uint64_t seed : {1u, 2u}) {
        const BattleResult r = playBattle(kResources, stage.save, stage.map, seed, kCheckCapSeconds);
        seen += " seed " + std::to_string(seed) + ": " + resultLine(r) + ";";
        if (r.result == "win") return;
    }
    ADD_FAILURE() << stage.map << " lost in both seeds:" << seen;
}

INSTANTIATE_TEST_SUITE_P(Jungle, FirstDomainMission, testing::Range<std::size_t>(0, kFirstDomainMissions));

} // namespace
} // namespace report
