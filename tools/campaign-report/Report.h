#pragma once

// The campaign report: every stage's mission played over a number of seeds, the battles run in
// child processes (this program in its battle mode) a few at a time, and the table that sums
// them up, one line per mission and a summary line.

#include "Battle.h"
#include "Stages.h"

#include <filesystem>
#include <string>
#include <vector>

namespace report {

struct MissionReport
{
    Stage stage;
    std::vector<BattleResult> battles; // by seed 1, 2, ...

    int wins() const;
    double medianSeconds() const;
    double medianHives() const;
    double medianPeakHives() const;
};

struct Runner
{
    std::filesystem::path program;   // this program
    std::filesystem::path resources; // handed to every battle
    int seeds = 8;
    int jobs = 5; // child processes at once
};

// Battles of seeds 1..seeds for every stage.
std::vector<MissionReport> playStages(const std::vector<Stage>& stages, const Runner& runner);

// The header, one line per mission and the summary line.
std::string reportTable(const std::vector<MissionReport>& missions, int seeds);

} // namespace report
