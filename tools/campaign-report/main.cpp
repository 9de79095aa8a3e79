// campaign-report: how far the computer, playing the player's side, gets through the campaign
// with the profile a player has at each mission. See Report.h; scripts/campaign-report runs it
// and keeps its output in tools/campaign-report/last-report.txt.
#include "Battle.h"
#include "Report.h"
#include "Stages.h"
#include "engine/Log.h"
#include "engine/files/AtomicFile.h"
#include "game/shell/profile/Saves.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <limits>
#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace {

constexpr int kMaxJobs = 5; // the machine is shared

const char* kUsage =
    "usage: campaign-report [--seeds N] [--jobs N] [--maps N,N,...] [--resources DIR]\n"
    "  plays every mission of the campaign (or the ones named) with the profile of its stage,\n"
    "  the computer on the player's side, over seeds 1..N (8), N battles at once (at most 5)\n"
    "       campaign-report --write-stage N DIR [--resources DIR]\n"
    "  writes the profile a player has on arriving at mission N into DIR, to play it by hand\n"
    "  (--documents DIR)\n";

// Turns "11,12" into map11 and map12. Empty pieces are dropped, so "3,,11" gives two maps, and an
// empty text gives an empty set, which walkCampaign takes as no restriction.
std::set<std::string> mapList(const std::string& text)
{
    std::set<std::string> maps;
    std::size_t from = 0;
    while (from <= text.size()) {
        // After the last comma find returns npos; cutting it to the text's length yields the last
        // piece, and the next `from` lies past the end and stops the loop.
        const std::size_t comma = std::min(text.find(',', from), text.size());
        if (comma > from) maps.insert("map" + text.substr(from, comma - from));
        from = comma + 1;
    }
    return maps;
}

// The battle mode: one mission from a saved profile, its result line into a file.
int playOne(const std::vector<std::string>& a)
{
    // The values come in spawnBattle's order: resources, save file, map, seed, result file. Any
    // nonzero exit makes the parent mark the battle as failed.
    const auto save = engine::readWholeFile(a.at(1));
    if (!save) return 1;
    const report::BattleResult r = report::playBattle(a.at(0), *save, a.at(2), std::stoull(a.at(3)));
    return engine::writeFileAtomic(a.at(4), report::resultLine(r) + "\n") ? 0 : 1;
}

// Asks the walk for a single map, so it gets one stage at most; an empty answer means the campaign
// ran out without reaching that map.
int writeStage(const std::filesystem::path& resources, const std::string& map,
               const std::filesystem::path& dir)
{
    const auto stages = report::walkCampaign(resources, std::numeric_limits<std::size_t>::max(), {map});
    if (stages.empty()) {
        std::fprintf(stderr, "campaign-report: no mission %s in the campaign\n", map.c_str());
        return 1;
    }
    // With an error code the call does not throw on a file system error; a folder that could not
    // be made shows as the failed write below.
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (!engine::writeFileAtomic(dir / game::kSaveFile, stages[0].save)) {
        std::fprintf(stderr, "campaign-report: cannot write into %s\n", dir.c_str());
        return 1;
    }
    std::printf("%s: %s, commanders %s\n", map.c_str(), (dir / game::kSaveFile).c_str(),
                stages[0].commanders.c_str());
    return 0;
}

} // namespace

// Runs in one of three modes: a single battle for a parent process, writing one stage's profile,
// or the whole report. Exit codes are 0 for success, 1 for a failure and 2 for arguments it cannot
// read.
int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    engine::QuietLog quiet;
    try {
        // Comes before the option loop, which does not know "--battle" and would answer with the
        // usage text.
        if (!args.empty() && args[0] == "--battle" && args.size() == 6)
            return playOne({args.begin() + 1, args.end()});

        report::Runner runner;
        runner.resources = OD_RESOURCES;
        std::set<std::string> only;
        std::string stageMap;
        std::filesystem::path stageDir;
        for (std::size_t i = 0; i < args.size(); ++i) {
            // An option given last, without its value, matches no branch below and ends in the
            // usage text.
            const bool value = i + 1 < args.size();
            // atoi gives 0 for text that is no number, which the lower bound turns into one seed.
            if (args[i] == "--seeds" && value)
                runner.seeds = std::max(1, std::atoi(args[++i].c_str()));
            else if (args[i] == "--jobs" && value)
                runner.jobs = std::clamp(std::atoi(args[++i].c_str()), 1, kMaxJobs);
            else if (args[i] == "--maps" && value)
                only = mapList(args[++i]);
            else if (args[i] == "--resources" && value)
                runner.resources = args[++i];
            else if (args[i] == "--write-stage" && i + 2 < args.size()) {
                // Two steps of `i`, in this order: the mission number, then the folder. The
                // condition above has made sure both exist.
                stageMap = "map" + args[++i];
                stageDir = args[++i];
            } else {
                std::fputs(kUsage, stderr);
                return 2;
            }
        }
        // Acted on only after all arguments are read, so "--resources" may follow "--write-stage".
        // The seeds, jobs and maps play no part in this mode.
        if (!stageMap.empty()) return writeStage(runner.resources, stageMap, stageDir);
        // The link leads to the running executable, so the children run this same program whatever
        // the working directory or the name it was called by.
        runner.program = std::filesystem::read_symlink("/proc/self/exe");

        // The whole walk happens in this process, before the first child starts.
        const auto stages =
            report::walkCampaign(runner.resources, std::numeric_limits<std::size_t>::max(), only);
        const auto missions = report::playStages(stages, runner);
        std::fputs(report::reportTable(missions, runner.seeds).c_str(), stdout);
        return 0;
    } catch (const std::exception& e) {
        // Exceptions of the battle mode end here too: the child exits with 1 and its battle gets
        // an F in the table.
        std::fprintf(stderr, "campaign-report: %s\n", e.what());
        return 1;
    }
}
