/*
 * Plays each stage once per seed, every battle in a child process of its own, and turns the
 * results into a text table. playStages writes one save file per stage into a scratch folder,
 * queues a job for every stage and seed, and reads a job's result file back once its child has
 * ended. A result's place is fixed by stage and seed, so the order in which children finish does
 * not change the report. reportTable works from the finished MissionReports alone.
 */
#include "Report.h"

#include "HeadlessGame.h"
#include "engine/files/AtomicFile.h"

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>

extern char** environ;

namespace report {

namespace {

// Takes its own copy because it sorts. An even count gives the mean of the two middle values: 10,
// 20, 40, 50 gives 30. The empty case must return first, since v[n / 2] would read past the end.
double median(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// No battle is filtered out here: undecided and failed ones weigh in the medians just as wins and
// losses do.
template <class Field> double medianOf(const std::vector<BattleResult>& battles, Field field)
{
    std::vector<double> v;
    for (const BattleResult& b : battles) v.push_back(field(b));
    return median(v);
}

// Won or lost: the only outcomes with a length that counts.
bool decided(const BattleResult& b)
{
    return b.result == "win" || b.result == "loss";
}

// One battle to run. `stage` indexes both the stages and the mission reports, which are built in
// the same order.
struct Job
{
    std::size_t stage = 0;
    int seed = 1;
    std::filesystem::path out;
};

// The battle in a child process whose own output goes nowhere; its result line goes to job.out.
pid_t spawnBattle(const Runner& runner, const std::filesystem::path& save, const Stage& stage, const Job& job)
{
    // The order is the contract with playOne in main.cpp. After the program name come six
    // arguments, "--battle" and five values, and main enters its battle mode only on exactly that
    // count.
    const std::vector<std::string> args = {runner.program.string(), "--battle", runner.resources.string(),
                                           save.string(),           stage.map,  std::to_string(job.seed),
                                           job.out.string()};
    std::vector<char*> argv;
    // The pointers lead into the strings of `args`, so `args` must stay alive and unchanged until
    // the spawn has returned.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    // Descriptors 1 and 2 are redirected in the child only, which keeps a battle's output out of
    // the table this process prints.
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    // posix_spawn returns its error number instead of setting errno. The file actions are already
    // destroyed here, so the throw leaks nothing.
    if (failed) throw std::runtime_error("cannot start " + args[0]);
    return pid;
}

} // namespace

int MissionReport::wins() const
{
    return static_cast<int>(std::count_if(battles.begin(), battles.end(),
                                          [](const BattleResult& b) { return b.result == "win"; }));
}

double MissionReport::medianSeconds() const
{
    return medianOf(battles, [](const BattleResult& b) { return b.seconds; });
}

double MissionReport::medianHives() const
{
    return medianOf(battles, [](const BattleResult& b) { return b.hives; });
}

double MissionReport::medianPeakHives() const
{
    return medianOf(battles, [](const BattleResult& b) { return b.peakHives; });
}

std::vector<MissionReport> playStages(const std::vector<Stage>& stages, const Runner& runner)
{
    ScratchFolder work("campaign-report-run");
    std::vector<MissionReport> missions;
    std::vector<Job> jobs;
    for (std::size_t i = 0; i < stages.size(); ++i) {
        // The battles are sized up front, so that a result can be stored by its seed in whatever
        // order the children end.
        missions.push_back({stages[i], std::vector<BattleResult>(static_cast<std::size_t>(runner.seeds))});
        const auto save = work.path() / (stages[i].map + ".save.json");
        if (!engine::writeFileAtomic(save, stages[i].save))
            throw std::runtime_error("cannot write " + save.string());
        for (int seed = 1; seed <= runner.seeds; ++seed)
            jobs.push_back({i, seed, work.path() / (stages[i].map + "." + std::to_string(seed) + ".txt")});
    }

    // Holds pointers into `jobs`, which is complete by now; adding a job later could move the
    // elements and leave these dangling.
    std::map<pid_t, const Job*> running;
    const auto collect = [&] {
        int status = 0;
        // Waits for whichever child ends first. A pid that is not in `running` is no battle of
        // this run and is passed over.
        const pid_t pid = waitpid(-1, &status, 0);
        if (pid < 0) throw std::runtime_error("lost track of the battles");
        const auto it = running.find(pid);
        if (it == running.end()) return;
        const Job& job = *it->second;
        running.erase(it);
        BattleResult r = parseResultLine(engine::readWholeFile(job.out).value_or(""));
        // The exit status outranks the file: a child that wrote a win and then crashed still
        // counts as failed. A missing file reaches the parser as empty text.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) r.result = "failed";
        missions[job.stage].battles[static_cast<std::size_t>(job.seed - 1)] = r;
    };
    // Before each start, finished battles are collected until a place is free. The lower bound of
    // 1 matters: with a limit of 0 the loop would wait while no child exists, and waitpid would
    // fail.
    for (const Job& job : jobs) {
        while (static_cast<int>(running.size()) >= std::max(1, runner.jobs)) collect();
        const Stage& stage = stages[job.stage];
        running[spawnBattle(runner, work.path() / (stage.map + ".save.json"), stage, job)] = &job;
    }
    while (!running.empty()) collect();
    return missions;
}

std::string reportTable(const std::vector<MissionReport>& missions, int seeds)
{
    std::string out;
    char line[256];
    std::snprintf(line, sizeof line, "%3s  %-6s %-11s %-12s %5s %9s %6s %10s %5s  %s\n", "#", "map", "domain",
                  "commanders", "wins", "median s", "min s", "hives end", "peak",
                  "seeds (W win, L loss, U undecided, F failed)");
    out += line;
    int won = 0, battles = 0, twoOrMore = 0, under30 = 0;
    double shortest = 1e18, longest = 0;
    for (const MissionReport& m : missions) {
        std::string marks;
        int mapHives = 0;
        // 0 stands for "no decided battle yet", and it is also what the "min s" column shows when
        // none was decided.
        double fastest = 0;
        for (const BattleResult& b : m.battles) {
            // Whatever is not one of the three named results becomes F, so an unexpected text
            // shows up as a failure.
            marks += b.result == "win" ? 'W' : b.result == "loss" ? 'L' : b.result == "undecided" ? 'U' : 'F';
            mapHives = std::max(mapHives, b.mapHives);
            under30 += decided(b) && b.seconds < 30;
            if (decided(b) && (fastest == 0 || b.seconds < fastest)) fastest = b.seconds;
        }
        char hives[32];
        std::snprintf(hives, sizeof hives, "%g/%d", m.medianHives(), mapHives);
        std::snprintf(line, sizeof line, "%3d  %-6s %-11s %-12s %2d/%-2d %9.0f %6.0f %10s %5g  %s\n",
                      m.stage.number, m.stage.map.c_str(), m.stage.domain.c_str(), m.stage.commanders.c_str(),
                      m.wins(), seeds, m.medianSeconds(), fastest, hives, m.medianPeakHives(), marks.c_str());
        out += line;
        won += m.wins();
        battles += static_cast<int>(m.battles.size());
        twoOrMore += m.wins() >= 2;
        // The summary's range is taken over the missions' medians, not over single battles.
        shortest = std::min(shortest, m.medianSeconds());
        longest = std::max(longest, m.medianSeconds());
    }
    // Without missions the starting value 1e18 would be printed as the shortest length.
    if (missions.empty()) shortest = 0;
    std::snprintf(line, sizeof line,
                  "summary: %d of %d battles won; %d of %zu missions won in at least 2 of %d; median lengths "
                  "%.0f to %.0f s; %d battles decided in under 30 s\n",
                  won, battles, twoOrMore, missions.size(), seeds, shortest, longest, under30);
    out += line;
    return out;
}

} // namespace report
