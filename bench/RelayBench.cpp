#include "engine/Log.h"
#include "engine/net/realtime/RealtimeClient.h"
#include "server/RelayServer.h"

#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <pthread.h>
#include <random>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

std::int64_t nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

double threadCpuSeconds(std::thread& thread)
{
    clockid_t id;
    timespec ts{};
    if (pthread_getcpuclockid(thread.native_handle(), &id) != 0 || clock_gettime(id, &ts) != 0) return 0;
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// Each event carries its raise time; every receiver records how long the relay took to bring it.
struct Player
{
    std::unique_ptr<engine::RealtimeClient> client;
    std::vector<double> latenciesMs;
    std::int64_t nextRaiseNs = 0;
};

std::unique_ptr<Player> makePlayer(std::uint16_t port, const relay::RelayOptions& o, int i)
{
    auto p = std::make_unique<Player>();
    engine::RealtimeCallbacks callbacks;
    Player* self = p.get();
    callbacks.onEvent = [self](int, const engine::wire::Content& content, int) {
        if (content.size() == 1)
            if (const auto* sent = std::get_if<std::int64_t>(&content[0]))
                self->latenciesMs.push_back(static_cast<double>(nowNs() - *sent) / 1e6);
    };
    // As the game does: a failed connection is reset and tried again after the wait.
    callbacks.onStateChange = [self](engine::RealtimeState s) {
        if (s == engine::RealtimeState::error) self->client->reset();
    };
    p->client = std::make_unique<engine::RealtimeClient>(
        engine::RealtimeSettings{"127.0.0.1", port, o.appId, o.appVersion}, callbacks);
    p->client->setActorName("Player " + std::to_string(i));
    return p;
}

// Services every client until `done` holds or `seconds` passed.
template <class Done>
bool serviceUntil(std::vector<std::unique_ptr<Player>>& players, Done done, double seconds)
{
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) {
        for (auto& p : players) p->client->service();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

double percentile(std::vector<double>& v, double q)
{
    if (v.empty()) return 0;
    const auto k = static_cast<std::size_t>(q * static_cast<double>(v.size() - 1));
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
    return v[k];
}

// Arguments: clients (four to a room), seconds of play, events each client raises per second.
// The relay runs on its own thread; the clients are serviced by four threads of their own.
void BM_RelayRoomsOfFour(benchmark::State& state)
{
    engine::QuietLog quiet;
    const int clients = static_cast<int>(state.range(0));
    const double seconds = static_cast<double>(state.range(1));
    const double perSecond = static_cast<double>(state.range(2));
    const int threads = 4;

    relay::RelayOptions options;
    options.port = 0;
    options.maxClients = clients + 64;
    options.maxRooms = clients / 4 + 16;
    options.maxPeersPerAddress = 0; // every client is on loopback
    options.maxRoomsPerAddress = 0;
    relay::RelayServer server(options, {});
    if (!server.start()) {
        state.SkipWithError("the relay could not bind a loopback port");
        return;
    }
    std::atomic<bool> stop{false};
    std::thread relayThread([&] { server.run(stop); });
    auto finish = [&] {
        stop = true;
        relayThread.join();
    };

    std::vector<std::unique_ptr<Player>> players;
    for (int i = 0; i < clients; ++i) {
        players.push_back(makePlayer(server.port(), options, i));
        players.back()->client->connectToRegion("EU");
    }
    auto all = [&](auto test) { return std::all_of(players.begin(), players.end(), test); };
    const bool ready =
        serviceUntil(
            players, [&] { return all([](auto& p) { return p->client->isInLobby(); }); }, 60) &&
        [&] {
            for (int i = 0; i < clients; i += 4)
                players[i]->client->createRoom("room " + std::to_string(i), {});
            return serviceUntil(
                players,
                [&] {
                    return all(
                        [&](auto& p) { return p->client->isJoinedToRoom() || p->client->isInLobby(); });
                },
                30);
        }() &&
        [&] {
            for (int i = 0; i < clients; ++i)
                if (i % 4) players[i]->client->joinRandomRoom();
            return serviceUntil(
                players,
                [&] {
                    return all([](auto& p) {
                        return p->client->isJoinedToRoom() && p->client->myRoom().playerCount() == 4;
                    });
                },
                60);
        }();
    if (!ready) {
        finish();
        for (auto& p : players)
            if (!p->client->isJoinedToRoom() || p->client->myRoom().playerCount() != 4)
                std::fprintf(stderr, "%s: %s, %d in its room\n", p->client->myActor().name.c_str(),
                             engine::stateName(p->client->state()), p->client->myRoom().playerCount());
        state.SkipWithError("not every client got into a full room of four");
        return;
    }

    std::mt19937 random(7);
    const auto periodNs = static_cast<std::int64_t>(1e9 / perSecond);
    for (auto& p : players)
        p->nextRaiseNs = nowNs() + std::uniform_int_distribution<std::int64_t>(0, periodNs)(random);

    const double cpuBefore = threadCpuSeconds(relayThread);
    const auto wallBefore = Clock::now();
    for (auto _ : state) {
        const std::int64_t endNs = nowNs() + static_cast<std::int64_t>(seconds * 1e9);
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t)
            workers.emplace_back([&, t] {
                while (nowNs() < endNs) {
                    for (int i = t; i < clients; i += threads) {
                        Player& p = *players[i];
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
    const double cpu = threadCpuSeconds(relayThread) - cpuBefore;
    finish();

    std::vector<double> latencies;
    for (auto& p : players) latencies.insert(latencies.end(), p->latenciesMs.begin(), p->latenciesMs.end());
    state.counters["delivered_per_s"] = static_cast<double>(latencies.size()) / wall;
    state.counters["p50_ms"] = percentile(latencies, 0.50);
    state.counters["p99_ms"] = percentile(latencies, 0.99);
    state.counters["relay_cpu_pct"] = 100 * cpu / wall;
}
BENCHMARK(BM_RelayRoomsOfFour)->Args({1000, 10, 3})->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

} // namespace
