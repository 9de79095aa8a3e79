// Two headless games in one online battle over a relay on loopback, stepped frame by frame on
// their virtual clocks (24 frames a second): the time from a drag's release to its squads leaving
// the hive, with no delay between the games, and the frames each game waits per minute of battle
// when every event it receives is held back 100 ms.

#include "engine/Log.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Runtime.h"
#include "game/battle/hives/Hive.h"
#include "game/battle/play/SendCommand.h"
#include "game/battle/screenGame.h"
#include "game/battle/squads/Squad.h"
#include "game/online/Lockstep.h"
#include "game/online/OnlineSession.h"
#include "game/screens/Screens.h"
#include "game/shell/App.h"
#include "game/shell/director/Navigation.h"
#include "game/shell/startup/Startup.h"
#include "server/RelayServer.h"
#include "tests/support/RelayFixture.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// One player of the online battle: an App on its own virtual clock and documents folder, already
// started and pointed at the relay when the constructor returns.
struct Game
{
    // The id and the process number keep the folders apart, both for the two games of one run and
    // for runs side by side: id "a" in process 4321 gives lockstep-bench-a-4321.
    Game(const std::string& id, std::uint16_t port)
        : folder(fs::temp_directory_path() / ("lockstep-bench-" + id + "-" + std::to_string(getpid())))
    {
        fs::create_directories(folder);
        app.resourcesDir = OD_RESOURCES;
        app.documentsDir = folder;
        app.headless = true;
        app.runtime = &rt;
        app.relay.host = "127.0.0.1";
        app.relay.port = port;
        game::registerScreens(app);
        game::startGame(app);
    }
    ~Game()
    {
        game::stopGame(app);
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    // Null while the current screen has no children or its first child is not a battle, as in the
    // menu, so callers test it until the battle is open.
    std::shared_ptr<game::screenGame> battle()
    {
        game::ScreenObj* s = app.director.getCurrHandler();
        return s && s->numChildren() ? std::dynamic_pointer_cast<game::screenGame>(s->child(0)) : nullptr;
    }

    fs::path folder;
    // Declared before the App, which holds a pointer to it, so that it is destroyed after the App.
    engine::Runtime rt{std::make_shared<engine::VirtualClock>()};
    game::App app;
};

// Every event a game receives, held back a fixed time of its clock.
struct Delay
{
    // Wraps the client's present event callback, so the client must exist already. The new
    // callback captures this object's address, so the object must not be moved or copied
    // afterwards.
    Delay(Game& g, double ms) : game(g), ms(ms)
    {
        engine::RealtimeCallbacks& c = g.app.client->callbacks();
        inner = c.onEvent;
        c.onEvent = [this](int code, const engine::wire::Content& content, int sender) {
            // An event received at 5000 ms with a delay of 100 is due at 5100. The closure keeps
            // its own copy of the content, because the reference belongs to the caller.
            held.push_back({game.rt.systemTimer() + this->ms,
                            [this, code, content, sender] { inner(code, content, sender); }});
        };
    }
    void deliver()
    {
        // The delay is the same for all events, so they are queued in order of their due times and
        // looking at the front is enough.
        while (!held.empty() && held.front().first <= game.rt.systemTimer()) {
            // Taken off the queue before it runs, so that a callback which leads to new events
            // finds the queue in order.
            const auto run = std::move(held.front().second);
            held.pop_front();
            run();
        }
    }
    Game& game;
    double ms;
    std::deque<std::pair<double, std::function<void()>>> held;
    std::function<void(int, const engine::wire::Content&, int)> inner;
};

class OnlinePair
{
public:
    OnlinePair() : server_(testsupport::fastGamesRelayOptions(), [](std::string_view) {})
    {
        // The relay starts first because the games need its port. A failed start is only
        // remembered here; open() reports it.
        started_ = server_.start();
        a_ = std::make_unique<Game>("a", server_.port());
        b_ = std::make_unique<Game>("b", server_.port());
    }
    bool open()
    {
        if (!started_) return false;
        for (Game* g : {a_.get(), b_.get()}) {
            if (!until([&] {
                    return g->app.director.getCurrHandler() &&
                           g->app.director.getCurrHandler()->name == "menu";
                }))
                return false;
            game::makeLobbyClient(g->app, {});
            game::startLobbyClient(g->app);
        }
        if (!until([&] { return a_->app.client->isInLobby() && b_->app.client->isInLobby(); })) return false;
        // The first game must be in its room before the second asks for a random one, or there
        // might be no room to join.
        game::createRandomGame(a_->app);
        if (!until([&] { return a_->app.client->isJoinedToRoom(); })) return false;
        b_->app.client->joinRandomRoom();
        if (!until([&] {
                return a_->app.client->myRoomActors().size() == 2 && b_->app.client->isJoinedToRoom();
            }))
            return false;
        // Both games get the same first map that has sides 1 and 2, and each plays the side of its
        // actor number.
        const auto maps = game::mapsWithEverySide(a_->app, "toxic", {1, 2});
        if (maps.empty()) return false;
        for (Game* g : {a_.get(), b_.get()})
            game::show_game(g->app, maps.front(), g->app.client->myActor().number, true);
        return until([&] {
            return a_->battle() && b_->battle() && a_->battle()->loaded() && b_->battle()->loaded() &&
                   a_->battle()->battleFrames > 0 && b_->battle()->battleFrames > 0;
        });
    }
    void step()
    {
        // Events that are due go in before the games step, and the relay is serviced after both,
        // so it passes on what they sent in this round.
        for (Delay& d : delays_) d.deliver();
        a_->rt.step();
        b_->rt.step();
        server_.service(0);
    }
    // Steps at least once before the first test of the condition. The limit is in real seconds,
    // however far the virtual clocks get; false means it ran out.
    bool until(const std::function<bool()>& done, double seconds = 30)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            step();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return false;
    }
    // Call it after open(), which makes the clients. A second call would wrap the callbacks again
    // and add its delay to the first.
    void delayEvents(double ms)
    {
        delays_.emplace_back(*a_, ms);
        delays_.emplace_back(*b_, ms);
    }
    Game& a() { return *a_; }
    Game& b() { return *b_; }

private:
    engine::QuietLog quiet_;
    relay::RelayServer server_;
    bool started_ = false;
    std::unique_ptr<Game> a_, b_;
    // A deque, because adding at its end leaves the existing elements where they are, and their
    // callbacks hold their addresses.
    std::deque<Delay> delays_;
};

// An idle squad of the game's side on a hive, and a hive it can reach that its side does not own.
bool pickSend(game::screenGame& b, game::Squad*& squad, game::BattleNode*& target)
{
    // The results are set only when true is returned, and the squad is a plain pointer into the
    // battle's own list.
    for (const auto& s : b.units) {
        if (s->dead || s->gid != b.player_gid || s->act != "idle" ||
            !game::screenGame::asHive(s->hive.get()) || s->nano < 2)
            continue;
        if (game::Hive* h = b.getNearestReachableHive(*s->hive, s->gid, false)) {
            squad = s.get();
            target = h;
            return true;
        }
    }
    return false;
}

void BM_OnlineReleaseToLeaving(benchmark::State& state)
{
    OnlinePair pair;
    if (!pair.open()) {
        state.SkipWithError("the two games did not open their online battle");
        return;
    }
    double totalMs = 0, worstMs = 0;
    long long sends = 0;
    for (auto _ : state) {
        game::screenGame& b = *pair.a().battle();
        game::Squad* squad = nullptr;
        game::BattleNode* target = nullptr;
        if (!pair.until([&] { return pickSend(b, squad, target); }, 10)) {
            state.SkipWithError("no squad to send");
            return;
        }
        // The id is kept instead of the pointer, since the squad may be gone after a step; a
        // missing squad counts as having left.
        const std::string id = squad->_id;
        const double released = pair.a().rt.systemTimer();
        game::issueSend(b, *squad, *target);
        pair.until([&] {
            const game::Squad* s = b.getUnitByID(id);
            return !s || s->act != "idle";
        });
        // Measured on the virtual clock, so it moves in whole frames of about 41.7 ms: leaving
        // seen after three steps gives about 125 ms.
        const double ms = pair.a().rt.systemTimer() - released;
        totalMs += ms;
        worstMs = std::max(worstMs, ms);
        ++sends;
    }
    state.counters["release_to_leaving_ms"] = sends ? totalMs / static_cast<double>(sends) : 0;
    state.counters["worst_ms"] = worstMs;
}
BENCHMARK(BM_OnlineReleaseToLeaving)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_OnlineFramesWaitedPerMinuteAt100ms(benchmark::State& state)
{
    OnlinePair pair;
    if (!pair.open()) {
        state.SkipWithError("the two games did not open their online battle");
        return;
    }
    // Added only now, so that the lobby and the loading run without the delay.
    pair.delayEvents(100);
    // The first minute holds the input delay growing to the delay of the network; the second is
    // the steady state.
    for (auto _ : state)
        for (const char* minute : {"first", "second"}) {
            const auto waited = [&](Game& g) {
                return game::lockstepCounts(*g.battle())->platformFramesWaited;
            };
            // The counts run on through the battle, so each minute reports a difference: 40 at its
            // start and 100 at its end give 60.
            const long long waitedA = waited(pair.a()), waitedB = waited(pair.b());
            const long long from = pair.a().battle()->battleFrames;
            const double startedAt = pair.a().rt.systemTimer();
            // A minute of the first game's virtual clock, about 1440 steps, with up to 120 real
            // seconds to get there.
            pair.until([&] { return pair.a().rt.systemTimer() - startedAt >= 60000; }, 120);
            const std::string name(minute);
            state.counters[name + "_min_waited_a"] = static_cast<double>(waited(pair.a()) - waitedA);
            state.counters[name + "_min_waited_b"] = static_cast<double>(waited(pair.b()) - waitedB);
            state.counters[name + "_min_battle_frames"] =
                static_cast<double>(pair.a().battle()->battleFrames - from);
        }
    state.counters["input_delay_frames"] = pair.a().battle()->commands.inputDelay;
}
BENCHMARK(BM_OnlineFramesWaitedPerMinuteAt100ms)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
