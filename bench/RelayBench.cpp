#include "engine/Log.h"
#include "engine/net/realtime/RealtimeClient.h"
#include "server/RelayServer.h"

#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Senders and receivers share this process and its steady clock, so times taken on different
// threads can be subtracted.
std::int64_t nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

std::atomic<bool> childStop{false};
void onChildSignal(int)
{
    childStop = true;
}

// What the calling thread has had of a CPU and how long it stood ready without one, in ns
// (/proc/thread-self/schedstat); this is how a turn the machine held back is told from one that
// worked long.
struct SchedTimes
{
    std::int64_t cpuNs = 0, waitingNs = 0;
};
class ThreadSchedTimes
{
public:
    ThreadSchedTimes() : fd_(open("/proc/thread-self/schedstat", O_RDONLY)) {}
    ~ThreadSchedTimes()
    {
        if (fd_ >= 0) close(fd_);
    }
    ThreadSchedTimes(const ThreadSchedTimes&) = delete;
    ThreadSchedTimes& operator=(const ThreadSchedTimes&) = delete;
    SchedTimes now() const
    {
        char text[128] = {};
        SchedTimes t;
        if (fd_ < 0 || pread(fd_, text, sizeof text - 1, 0) <= 0) return t;
        long long cpu = 0, waiting = 0;
        if (std::sscanf(text, "%lld %lld", &cpu, &waiting) == 2) t = {cpu, waiting};
        return t;
    }

private:
    int fd_ = -1;
};

// One turn of the relay's loop: when it began, its length, the CPU it had and how long it stood
// ready without a CPU; the rest of its length it waited for packets.
struct RelayTurn
{
    std::int64_t startNs = 0, wallNs = 0, cpuNs = 0, waitingNs = 0;
};

// The relay's turns while the benchmark records them, in memory shared with its process.
struct RelayTurns
{
    static constexpr std::size_t kMost = 1 << 19;
    std::atomic<bool> recording{false};
    std::atomic<std::size_t> count{0};
    RelayTurn turns[kMost];
};

// The relay in a process of its own, so that its CPU time and memory are its own figures.
class RelayProcess
{
public:
    explicit RelayProcess(const relay::RelayOptions& options)
    {
        void* shared =
            mmap(nullptr, sizeof(RelayTurns), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (shared == MAP_FAILED) return;
        turns_ = new (shared) RelayTurns;
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            std::signal(SIGTERM, onChildSignal);
            relay::RelayServer server(options, {});
            const std::uint16_t port = server.start() ? server.port() : 0;
            if (write(fds[1], &port, sizeof port) != sizeof port) _exit(1);
            close(fds[1]);
            // The relay's own loop (RelayServer::run), each turn timed while recording.
            const ThreadSchedTimes sched;
            while (port && !childStop.load()) {
                if (!turns_->recording.load(std::memory_order_relaxed)) {
                    server.service(20);
                    continue;
                }
                const std::int64_t start = nowNs();
                const SchedTimes before = sched.now();
                server.service(20);
                const SchedTimes after = sched.now();
                const std::size_t n = turns_->count.load(std::memory_order_relaxed);
                if (n < RelayTurns::kMost) {
                    turns_->turns[n] = {start, nowNs() - start, after.cpuNs - before.cpuNs,
                                        after.waitingNs - before.waitingNs};
                    turns_->count.store(n + 1, std::memory_order_release);
                }
            }
            _exit(0);
        }
        close(fds[1]);
        if (pid_ > 0 && read(fds[0], &port_, sizeof port_) != sizeof port_) port_ = 0;
        close(fds[0]);
    }
    ~RelayProcess()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (turns_) munmap(turns_, sizeof(RelayTurns));
    }
    RelayProcess(const RelayProcess&) = delete;
    RelayProcess& operator=(const RelayProcess&) = delete;

    std::uint16_t port() const { return port_; }
    // User and system time so far.
    double cpuSeconds() const
    {
        std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
        std::string line;
        std::getline(in, line);
        std::istringstream fields(line.substr(line.rfind(')') + 2));
        std::string skip;
        for (int i = 0; i < 11; ++i) fields >> skip; // state .. cmajflt
        double user = 0, system = 0;
        fields >> user >> system;
        return (user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
    }
    // A figure in kB of /proc/PID/FILE, in megabytes: VmRSS of "status" counts the pages still
    // shared with the benchmark it was forked from; Private_Dirty of "smaps_rollup" only the
    // relay's own.
    double memoryMb(const std::string& file, const std::string& key) const
    {
        std::ifstream in("/proc/" + std::to_string(pid_) + "/" + file);
        for (std::string line; std::getline(in, line);)
            if (line.rfind(key + ":", 0) == 0) return std::stod(line.substr(key.size() + 1)) / 1024;
        return 0;
    }

    // Times the relay's turns from now until stopRecording().
    void startRecording()
    {
        if (!turns_) return;
        turns_->count = 0;
        turns_->recording = true;
    }
    std::vector<RelayTurn> stopRecording()
    {
        if (!turns_) return {};
        turns_->recording = false;
        const std::size_t n = turns_->count.load(std::memory_order_acquire);
        return {turns_->turns, turns_->turns + n};
    }

private:
    pid_t pid_ = -1;
    std::uint16_t port_ = 0;
    RelayTurns* turns_ = nullptr;
};

// Each event carries its raise time; every receiver records how long the relay took to bring it.
struct Player
{
    std::unique_ptr<engine::RealtimeClient> client;
    std::vector<double> latenciesMs;
    std::vector<std::int64_t> raisedNs; // beside each latency, when it was raised
    std::int64_t nextRaiseNs = 0;
};

std::unique_ptr<Player> makePlayer(std::uint16_t port, const relay::RelayOptions& o, const std::string& name)
{
    auto p = std::make_unique<Player>();
    engine::RealtimeCallbacks callbacks;
    Player* self = p.get();
    callbacks.onEvent = [self](int, const engine::wire::Content& content, int) {
        if (!content.empty())
            if (const auto* sent = std::get_if<std::int64_t>(&content[0])) {
                self->latenciesMs.push_back(static_cast<double>(nowNs() - *sent) / 1e6);
                self->raisedNs.push_back(*sent);
            }
    };
    // As the game does: a failed connection is reset and tried again after the wait.
    callbacks.onStateChange = [self](engine::RealtimeState s) {
        if (s == engine::RealtimeState::error) self->client->reset();
    };
    p->client = std::make_unique<engine::RealtimeClient>(
        engine::RealtimeSettings{"127.0.0.1", port, o.appId, o.appVersion}, callbacks);
    p->client->setActorName(name);
    return p;
}

using Players = std::vector<std::unique_ptr<Player>>;

// Services every client until `done` holds or `seconds` passed.
template <class Done> bool serviceUntil(Players& players, Done done, double seconds)
{
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) {
        for (auto& p : players) p->client->service();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

template <class Test> bool all(Players& players, Test test)
{
    return std::all_of(players.begin(), players.end(), [&](auto& p) { return test(*p->client); });
}

// Why seating failed: how many clients are in each state.
void reportStates(Players& players)
{
    std::map<std::string, int> states;
    for (auto& p : players) {
        const auto& c = *p->client;
        ++states[std::string(engine::stateName(c.state())) +
                 (c.isJoinedToRoom() ? " with " + std::to_string(c.myRoom().playerCount()) : "")];
    }
    for (const auto& [state, n] : states) std::fprintf(stderr, "  %d %s\n", n, state.c_str());
}

// Connects the players a few hundred at a time (as players arrive, not all in one instant), then
// puts them in rooms of `size`: the first of each makes the room, the others join at random.
bool seatInRooms(Players& players, int size, double seconds)
{
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    auto left = [&] { return std::chrono::duration<double>(end - Clock::now()).count(); };
    for (std::size_t from = 0; from < players.size(); from += 250) {
        const std::size_t to = std::min(players.size(), from + 250);
        for (std::size_t i = from; i < to; ++i) players[i]->client->connectToRegion("EU");
        if (!serviceUntil(
                players,
                [&] {
                    return std::all_of(players.begin() + static_cast<std::ptrdiff_t>(from),
                                       players.begin() + static_cast<std::ptrdiff_t>(to),
                                       [](auto& p) { return p->client->isInLobby(); });
                },
                left()))
            return false;
    }
    for (std::size_t i = 0; i < players.size(); i += static_cast<std::size_t>(size))
        players[i]->client->createRoom(players[i]->client->myActor().name, {true, true, size});
    if (!serviceUntil(
            players,
            [&] { return all(players, [](auto& c) { return !c.isConnectedToMaster() || c.isInLobby(); }); },
            left()))
        return false;
    for (std::size_t i = 0; i < players.size(); ++i)
        if (i % static_cast<std::size_t>(size)) players[i]->client->joinRandomRoom();
    return serviceUntil(
        players,
        [&] {
            return all(players,
                       [&](auto& c) { return c.isJoinedToRoom() && c.myRoom().playerCount() == size; });
        },
        left());
}

double percentile(std::vector<double> v, double q)
{
    if (v.empty()) return 0;
    const auto k = static_cast<std::size_t>(q * static_cast<double>(v.size() - 1));
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
    return v[k];
}

// Where the time of one event's flight went: the relay's CPU and its time standing ready without
// a CPU (the machine's load) in the turns that overlap the flight, and how long the quiet pair's
// own thread was held up in it.
struct Flight
{
    double relayCpuMs = 0, relayWaitingMs = 0, quietStalledMs = 0;
};
struct Stall
{
    std::int64_t startNs = 0, lengthNs = 0;
};
Flight flightOf(std::int64_t fromNs, std::int64_t toNs, const std::vector<RelayTurn>& turns,
                const std::vector<Stall>& stalls)
{
    Flight f;
    // Turns are in order and never overlap; only a long one can begin before the flight.
    auto it = std::lower_bound(turns.begin(), turns.end(), fromNs - 1'000'000'000,
                               [](const RelayTurn& t, std::int64_t ns) { return t.startNs < ns; });
    for (; it != turns.end() && it->startNs < toNs; ++it)
        if (it->startNs + it->wallNs > fromNs) {
            f.relayCpuMs += static_cast<double>(it->cpuNs) / 1e6;
            f.relayWaitingMs += static_cast<double>(it->waitingNs) / 1e6;
        }
    for (const Stall& st : stalls)
        if (st.startNs < toNs && st.startNs + st.lengthNs > fromNs)
            f.quietStalledMs +=
                static_cast<double>(std::min(toNs, st.startNs + st.lengthNs) - std::max(fromNs, st.startNs)) /
                1e6;
    return f;
}

// Datagrams the kernel dropped at the UDP socket bound to that port, its receive buffer full.
long socketDrops(std::uint16_t port)
{
    std::ifstream in("/proc/net/udp");
    std::string line;
    std::getline(in, line); // the heading
    char wanted[8];
    std::snprintf(wanted, sizeof wanted, ":%04X", port);
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string slot, local, field;
        fields >> slot >> local;
        if (local.size() < 5 || local.compare(local.size() - 5, 5, wanted) != 0) continue;
        long drops = 0;
        while (fields >> field) drops = std::atol(field.c_str()); // the last column
        return drops;
    }
    return 0;
}

double loadAverage()
{
    std::ifstream in("/proc/loadavg");
    double oneMinute = 0;
    in >> oneMinute;
    return oneMinute;
}

relay::RelayOptions benchOptions(int clients)
{
    relay::RelayOptions options;
    options.port = 0;
    options.maxClients = std::min(4000, clients + 64);
    options.maxRooms = clients / 2 + 16;
    options.maxPeersPerAddress = 0; // every client is on loopback
    options.maxRoomsPerAddress = 0;
    return options;
}

// Arguments: clients (four to a room), seconds of play, events each client raises per second.
// The relay runs in its own process; the clients are serviced by four threads of this one.
void BM_RelayRoomsOfFour(benchmark::State& state)
{
    engine::QuietLog quiet;
    const int clients = static_cast<int>(state.range(0));
    const double seconds = static_cast<double>(state.range(1));
    const double perSecond = static_cast<double>(state.range(2));
    const int threads = 4;
    const relay::RelayOptions options = benchOptions(clients);
    RelayProcess relay(options);
    if (!relay.port()) {
        state.SkipWithError("the relay could not bind a loopback port");
        return;
    }
    Players players;
    for (int i = 0; i < clients; ++i)
        players.push_back(makePlayer(relay.port(), options, "Player " + std::to_string(i)));
    if (!seatInRooms(players, 4, 120)) {
        reportStates(players);
        state.SkipWithError("not every client got into a full room of four");
        return;
    }

    std::mt19937 random(7);
    const auto periodNs = static_cast<std::int64_t>(1e9 / perSecond);
    for (auto& p : players)
        p->nextRaiseNs = nowNs() + std::uniform_int_distribution<std::int64_t>(0, periodNs)(random);
    const double cpuBefore = relay.cpuSeconds();
    const auto wallBefore = Clock::now();
    for (auto _ : state) {
        const std::int64_t endNs = nowNs() + static_cast<std::int64_t>(seconds * 1e9);
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t)
            workers.emplace_back([&, t] {
                while (nowNs() < endNs) {
                    for (int i = t; i < clients; i += threads) {
                        Player& p = *players[static_cast<std::size_t>(i)];
                        if (nowNs() >= p.nextRaiseNs) {
                            p.client->raiseEvent(2, {nowNs()}, false);
                            p.nextRaiseNs += periodNs;
                        }
                        p.client->service();
                    }
                }
            });
        for (auto& w : workers) w.join();
    }
    const double wall = std::chrono::duration<double>(Clock::now() - wallBefore).count();
    std::vector<double> latencies;
    for (auto& p : players) latencies.insert(latencies.end(), p->latenciesMs.begin(), p->latenciesMs.end());
    state.counters["clients"] = clients;
    state.counters["delivered_per_s"] = static_cast<double>(latencies.size()) / wall;
    state.counters["p50_ms"] = percentile(latencies, 0.50);
    state.counters["p99_ms"] = percentile(latencies, 0.99);
    state.counters["relay_cpu_pct"] = 100 * (relay.cpuSeconds() - cpuBefore) / wall;
    state.counters["relay_rss_mb"] = relay.memoryMb("status", "VmRSS");
    state.counters["relay_own_mb"] = relay.memoryMb("smaps_rollup", "Private_Dirty");
}
BENCHMARK(BM_RelayRoomsOfFour)
    ->ArgNames({"clients", "s", "per_s"})
    ->Args({1000, 10, 3})
    ->Args({2000, 10, 3})
    ->Args({3000, 10, 3})
    ->Args({3800, 10, 3})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

// Arguments: flooding clients (four to a room), seconds. Each flooder raises 2 KB events, a
// hundred a second (over three times what the relay passes on: its sends pile up no further in
// this process); the relay holds back what is over a sender's event budget, and drops a flooder
// once it holds 64 KB of its events, about a second into the flood (flooders_in_rooms counts
// those left; the others reconnect to the lobby, as the game does). A quiet pair in a room of its
// own, on a thread of its own, raises a small event every 50 ms: its worst latency is what the
// flood holds the others back by.
// flood_nice: the nice value of the flooders' four busy threads. At 10 they stand behind the relay
// for a CPU, as clients on other machines would; at 0 they take CPUs from it on this one. The
// relay's turns are timed, so the figures say whether a late event waited for the relay's work
// or for a CPU.
void BM_RelayFloodAndAQuietPair(benchmark::State& state)
{
    engine::QuietLog quiet;
    const int flooders = static_cast<int>(state.range(0));
    const double seconds = static_cast<double>(state.range(1));
    const int floodNice = static_cast<int>(state.range(2));
    const relay::RelayOptions options = benchOptions(flooders + 2);
    RelayProcess relay(options);
    if (!relay.port()) {
        state.SkipWithError("the relay could not bind a loopback port");
        return;
    }
    Players flood, quietPair;
    for (int i = 0; i < flooders; ++i)
        flood.push_back(makePlayer(relay.port(), options, "Flooder " + std::to_string(i)));
    for (int i = 0; i < 2; ++i)
        quietPair.push_back(makePlayer(relay.port(), options, "Quiet " + std::to_string(i)));
    // The pair last, so that it is not left unserviced long enough to time out.
    if (!seatInRooms(flood, 4, 120) || !seatInRooms(quietPair, 2, 30)) {
        reportStates(flood);
        reportStates(quietPair);
        state.SkipWithError("not every client got into its room");
        return;
    }
    std::mt19937 random(7);
    const double ownBefore = relay.memoryMb("smaps_rollup", "Private_Dirty");
    const double loadBefore = loadAverage();
    const long dropsBefore = socketDrops(relay.port());
    std::vector<Stall> quietStalls;
    relay.startRecording();
    const double cpuBefore = relay.cpuSeconds();
    const auto wallBefore = Clock::now();
    constexpr std::int64_t kFloodPeriodNs = 10'000'000;
    for (auto& p : flood)
        p->nextRaiseNs = nowNs() + std::uniform_int_distribution<std::int64_t>(0, kFloodPeriodNs)(random);
    const std::string filler(engine::wire::kMaxTextBytes, 'f');
    const engine::wire::Content big(engine::wire::kMaxContent - 1, filler);
    for (auto _ : state) {
        const std::int64_t endNs = nowNs() + static_cast<std::int64_t>(seconds * 1e9);
        std::vector<std::thread> workers;
        for (int t = 0; t < 4; ++t)
            workers.emplace_back([&, t] {
                if (floodNice) setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), floodNice);
                while (nowNs() < endNs)
                    for (std::size_t i = static_cast<std::size_t>(t); i < flood.size(); i += 4) {
                        Player& p = *flood[i];
                        if (nowNs() >= p.nextRaiseNs) {
                            engine::wire::Content content{nowNs()};
                            content.insert(content.end(), big.begin(), big.end());
                            p.client->raiseEvent(2, content, false);
                            p.nextRaiseNs += kFloodPeriodNs;
                        }
                        p.client->service();
                    }
            });
        workers.emplace_back([&] {
            std::int64_t next = nowNs(), last = nowNs();
            while (nowNs() < endNs) {
                if (nowNs() >= next) {
                    quietPair[0]->client->raiseEvent(2, {nowNs()}, false);
                    next += 50'000'000;
                }
                for (auto& p : quietPair) p->client->service();
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                // A turn of this loop takes well under a millisecond unless the thread is held up.
                const std::int64_t now = nowNs();
                if (now - last > 2'000'000) quietStalls.push_back({last, now - last});
                last = now;
            }
        });
        for (auto& w : workers) w.join();
    }
    const double wall = std::chrono::duration<double>(Clock::now() - wallBefore).count();
    const double relayCpu = relay.cpuSeconds() - cpuBefore;
    const std::vector<RelayTurn> turns = relay.stopRecording();
    std::vector<double>& quietMs = quietPair[1]->latenciesMs;
    std::vector<double> floodMs;
    for (auto& p : flood) floodMs.insert(floodMs.end(), p->latenciesMs.begin(), p->latenciesMs.end());
    state.counters["quiet_events"] = static_cast<double>(quietMs.size());
    state.counters["quiet_p99_ms"] = percentile(quietMs, 0.99);
    state.counters["quiet_max_ms"] = quietMs.empty() ? 0 : *std::max_element(quietMs.begin(), quietMs.end());
    state.counters["flood_delivered_per_s"] = static_cast<double>(floodMs.size()) / wall;
    state.counters["flooders_in_rooms"] = static_cast<double>(
        std::count_if(flood.begin(), flood.end(), [](const auto& p) { return p->client->isJoinedToRoom(); }));
    state.counters["relay_cpu_pct"] = 100 * relayCpu / wall;
    state.counters["relay_own_mb_before"] = ownBefore;
    state.counters["relay_own_mb_after"] = relay.memoryMb("smaps_rollup", "Private_Dirty");
    // Less the shared record of the turns.
    state.counters["relay_rss_mb_after"] =
        relay.memoryMb("status", "VmRSS") - relay.memoryMb("status", "RssShmem");

    // Whose was the time of the slow events: the relay's work, or the machine holding back the
    // relay or the pair's thread. Late: over 20 ms.
    state.counters["load_1min"] = loadBefore;
    state.counters["relay_socket_drops"] = static_cast<double>(socketDrops(relay.port()) - dropsBefore);
    std::int64_t longest = 0, mostCpu = 0, waiting = 0;
    for (const RelayTurn& t : turns) {
        longest = std::max(longest, t.wallNs);
        mostCpu = std::max(mostCpu, t.cpuNs);
        waiting += t.waitingNs;
    }
    state.counters["relay_turn_max_ms"] = static_cast<double>(longest) / 1e6;
    state.counters["relay_turn_cpu_max_ms"] = static_cast<double>(mostCpu) / 1e6;
    state.counters["relay_waiting_pct"] = 100 * static_cast<double>(waiting) / 1e9 / wall;
    const std::vector<std::int64_t>& raised = quietPair[1]->raisedNs;
    Flight late, worst;
    int lateCount = 0;
    std::size_t worstAt = 0;
    for (std::size_t i = 0; i < quietMs.size(); ++i) {
        if (quietMs[i] > quietMs[worstAt]) worstAt = i;
        if (quietMs[i] <= 20) continue;
        const Flight f =
            flightOf(raised[i], raised[i] + static_cast<std::int64_t>(quietMs[i] * 1e6), turns, quietStalls);
        ++lateCount;
        late.relayCpuMs += f.relayCpuMs;
        late.relayWaitingMs += f.relayWaitingMs;
        late.quietStalledMs += f.quietStalledMs;
    }
    if (!quietMs.empty())
        worst = flightOf(raised[worstAt], raised[worstAt] + static_cast<std::int64_t>(quietMs[worstAt] * 1e6),
                         turns, quietStalls);
    state.counters["late_events"] = lateCount;
    const double perLate = lateCount ? 1.0 / lateCount : 0;
    state.counters["late_relay_cpu_ms"] = late.relayCpuMs * perLate;
    state.counters["late_relay_waiting_ms"] = late.relayWaitingMs * perLate;
    state.counters["late_quiet_stalled_ms"] = late.quietStalledMs * perLate;
    state.counters["worst_relay_cpu_ms"] = worst.relayCpuMs;
    state.counters["worst_relay_waiting_ms"] = worst.relayWaitingMs;
    state.counters["worst_quiet_stalled_ms"] = worst.quietStalledMs;
}
BENCHMARK(BM_RelayFloodAndAQuietPair)
    ->ArgNames({"flooders", "s", "flood_nice"})
    ->Args({1000, 10, 0})
    ->Args({1000, 10, 10})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

} // namespace
