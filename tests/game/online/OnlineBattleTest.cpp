// Whole games playing one online battle through a relay on loopback, with every event a game
// receives held back by a random 0-200 ms of its own clock (in order per sender, so turns of
// different players arrive reordered): test players send squads every second, and every game
// must run the same battle, frame for frame.

#include "OnlineGames.h"
#include "game/battle/hives/Hive.h"
#include "game/battle/play/FrameLoop.h"
#include "game/battle/play/SendCommand.h"
#include "game/battle/squads/Squad.h"
#include "game/lib/ombrelLang.h"
#include "game/online/Lockstep.h"
#include "game/online/OnlineSession.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <gmock/gmock.h>
#include <map>
#include <random>
#include <utility>

namespace game {
namespace {

// Holds what the game's client delivers for a random time of the game's own clock; a sender's
// events (its leave included) keep their order.
class Jitter
{
public:
    Jitter(test::OnlineGame& game, unsigned seed, double mostMs) : game_(game), random_(seed), mostMs_(mostMs)
    {
    }
    // What is still held goes on at once: the battle may run on.
    ~Jitter()
    {
        if (!onEvent_ || !game_.app.client) return;
        for (Held& h : std::exchange(held_, {})) h.run();
        game_.app.client->callbacks().onEvent = onEvent_;
        game_.app.client->callbacks().onActorLeave = onLeave_;
    }
    Jitter(const Jitter&) = delete;
    Jitter& operator=(const Jitter&) = delete;

    // Between the client and the battle that has just taken the client over.
    void install()
    {
        held_.clear();
        engine::RealtimeCallbacks& c = game_.app.client->callbacks();
        onEvent_ = c.onEvent;
        onLeave_ = c.onActorLeave;
        c.onEvent = [this](int code, const engine::wire::Content& content, int sender) {
            hold(sender, [this, code, content, sender] { onEvent_(code, content, sender); });
        };
        c.onActorLeave = [this](const engine::RealtimeActor& actor) {
            hold(actor.number, [this, actor] { onLeave_(actor); });
        };
    }
    void deliver()
    {
        const double now = game_.rt.systemTimer();
        while (!held_.empty() && held_.front().at <= now) {
            const auto run = std::move(held_.front().run);
            held_.erase(held_.begin());
            run();
        }
    }

private:
    struct Held
    {
        double at = 0;
        std::function<void()> run;
    };
    void hold(int sender, std::function<void()> run)
    {
        const double at = std::max(last_[sender], game_.rt.systemTimer() + mostMs_ * unit_(random_));
        last_[sender] = at;
        auto place = std::upper_bound(held_.begin(), held_.end(), at,
                                      [](double t, const Held& h) { return t < h.at; });
        held_.insert(place, {at, std::move(run)});
    }

    test::OnlineGame& game_;
    std::mt19937 random_;
    std::uniform_real_distribution<double> unit_{0, 1};
    double mostMs_;
    std::vector<Held> held_;
    std::map<int, double> last_;
    std::function<void(int, const engine::wire::Content&, int)> onEvent_;
    std::function<void(const engine::RealtimeActor&)> onLeave_;
};

// What a battle holds, exactly: hive owners and amounts, every live squad's id, side, amount, act
// and position.
std::string stateOf(const screenGame& b)
{
    std::string out;
    char buffer[160];
    for (const auto& n : b.nodes)
        if (const Hive* h = screenGame::asHive(n.get())) {
            std::snprintf(buffer, sizeof buffer, "%s:%d;", h->_id.c_str(), h->gid);
            out += buffer;
        }
    for (const auto& s : b.units) {
        if (s->dead) continue;
        std::snprintf(buffer, sizeof buffer, "%s/%d/%a/%s/%a,%a;", s->_id.c_str(), s->gid, s->nano,
                      s->act.c_str(), s->x, s->y);
        out += buffer;
    }
    return out;
}

// One test player: once a second of its battle, every idle squad of its side standing on a hive
// goes to a hive its side does not own, drawn from the player's own random source.
struct Player
{
    test::OnlineGame* game = nullptr;
    std::unique_ptr<Jitter> jitter;
    std::mt19937 random;
    long long lastSecond = 0;
    // By battle frame, every 24 frames; shared with the battle's hook, which may outlive the player
    // (a battle that runs on while the next one opens).
    std::shared_ptr<std::map<long long, std::string>> states =
        std::make_shared<std::map<long long, std::string>>();

    void play()
    {
        screenGame& b = *game->battle();
        if (b.battleFrames / 24 == lastSecond) return;
        lastSecond = b.battleFrames / 24;
        std::vector<BattleNode*> targets;
        for (const auto& n : b.nodes)
            if (const Hive* h = screenGame::asHive(n.get()); h && h->gid != b.player_gid)
                targets.push_back(n.get());
        if (targets.empty()) return;
        const std::vector<std::shared_ptr<Squad>> squads = b.units;
        for (const auto& s : squads)
            if (!s->dead && s->gid == b.player_gid && s->act == "idle" && screenGame::asHive(s->hive.get()))
                issueSend(b, *s, *targets[random() % targets.size()]);
    }
};

// The battle line's map, frames and seconds.
std::string lineWithoutResult(const App& app)
{
    std::string line = battleLine(app);
    const std::size_t at = line.find(" result=");
    if (at != std::string::npos) line.erase(at, line.find(' ', at + 1) - at);
    return line;
}

// The suite plays the first seconds of each battle; OD_ONLINE_FRAMES=N plays N frames (or to the
// end) by hand.
long long framesOr(long long suite)
{
    const char* frames = std::getenv("OD_ONLINE_FRAMES");
    return frames ? std::atoll(frames) : suite;
}

class OnlineBattleTest : public test::OnlineGames
{
protected:
    explicit OnlineBattleTest(relay::RelayOptions options = testsupport::fastGamesRelayOptions())
        : test::OnlineGames(options)
    {
    }
    // All in the lobby; the first creates a room, the others join it, the first picks the domain
    // and everyone marks ready: every battle loaded.
    void openBattle(const std::vector<test::OnlineGame*>& games, const std::string& domain)
    {
        for (test::OnlineGame* g : games) enterLobby(*g);
        test::OnlineGame& first = *games.front();
        first.touch(*first.lobby()->create_btn);
        ASSERT_TRUE(until([&] { return first.inRoom(); }));
        const std::string count = std::to_string(games.size()) + "/4";
        for (std::size_t i = 1; i < games.size(); ++i) {
            games[i]->touch(*games[i]->lobby()->join_btn);
            ASSERT_TRUE(until([&] { return games[i]->inRoom(); }));
        }
        ASSERT_TRUE(until([&] {
            return std::all_of(games.begin(), games.end(),
                               [&](test::OnlineGame* g) { return g->showsLine(count); });
        }));
        ASSERT_TRUE(first.touchLine(domain));
        ASSERT_TRUE(until([&] {
            return std::all_of(games.begin(), games.end(),
                               [&](test::OnlineGame* g) { return g->showsLine("domain: " + domain); });
        }));
        for (test::OnlineGame* g : games) ASSERT_TRUE(g->touchLine("ready"));
        ASSERT_TRUE(until([&] { return allLoaded(games); })) << "every player opens the battle";
    }
    static bool allLoaded(const std::vector<test::OnlineGame*>& games)
    {
        return std::all_of(games.begin(), games.end(),
                           [](test::OnlineGame* g) { return g->battle() && g->battle()->loaded(); });
    }
    // The battle opened again with another seed, which the room's creator writes into the room, on
    // every game as the lobby's hand-over opens it.
    void openAgain(const std::vector<test::OnlineGame*>& games, unsigned seed)
    {
        ASSERT_TRUE(setRoomProperty(games.front()->app, "seed", std::int64_t{seed}));
        ASSERT_TRUE(until([&] {
            return std::all_of(games.begin(), games.end(),
                               [&](test::OnlineGame* g) { return g->app.online.room.seed == seed; });
        }));
        std::vector<const screenGame*> old;
        for (test::OnlineGame* g : games) old.push_back(g->battle().get());
        const std::string map = games.front()->battle()->map_name;
        for (test::OnlineGame* g : games) show_game(g->app, map, g->battle()->player_gid, true);
        ASSERT_TRUE(until([&] {
            for (std::size_t i = 0; i < games.size(); ++i)
                if (games[i]->battle().get() == old[i]) return false;
            return allLoaded(games);
        })) << "every player opens the battle again";
    }

    // Plays the loaded battles until every one has ended or run `frames` frames; the players'
    // states every 24 frames.
    std::vector<Player> play(const std::vector<test::OnlineGame*>& games, unsigned seed, long long frames)
    {
        std::vector<Player> players(games.size());
        for (std::size_t i = 0; i < games.size(); ++i) {
            Player& p = players[i];
            p.game = games[i];
            p.random.seed(seed * 10 + static_cast<unsigned>(i));
            p.jitter = std::make_unique<Jitter>(*games[i], seed * 100 + static_cast<unsigned>(i), 200);
            p.jitter->install();
            BattleCommands& commands = games[i]->battle()->commands;
            commands.hashState = [states = p.states, theirs = commands.hashState](screenGame& b) {
                (*states)[b.battleFrames] = stateOf(b);
                return theirs ? theirs(b) : std::string();
            };
        }
        const auto over = [&](const Player& p) {
            return battleEnded(*p.game->battle()) || p.game->battle()->battleFrames >= frames;
        };
        const bool ended = until(
            [&] {
                for (Player& p : players) {
                    p.jitter->deliver();
                    if (!over(p)) p.play();
                }
                return std::all_of(players.begin(), players.end(), over);
            },
            60 + static_cast<double>(frames) / 24);
        EXPECT_TRUE(ended) << "the battles did not reach their end or frame " << frames;
        return players;
    }

    // Two games through the lobby, their battle played to its end; the players still stand
    // between the client and the battle.
    std::vector<Player> playTwoToTheEnd(std::vector<test::OnlineGame*>& games)
    {
        EXPECT_TRUE(relay.started());
        games = {&add("a"), &add("b")};
        openBattle(games, "toxic");
        if (HasFatalFailure()) return {};
        std::vector<Player> players = play(games, 1, 24 * 600);
        EXPECT_TRUE(battleEnded(*games[0]->battle()) && battleEnded(*games[1]->battle()));
        return players;
    }

    // Every state both games took is the same, and so is the end of those that ended.
    void expectOneBattle(const std::vector<Player>& players, unsigned seed)
    {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const Player& first = players.front();
        for (std::size_t i = 1; i < players.size(); ++i) {
            int compared = 0;
            for (const auto& [frame, state] : *first.states) {
                const auto other = players[i].states->find(frame);
                if (other == players[i].states->end()) continue;
                ++compared;
                ASSERT_EQ(state, other->second) << "game " << i << " differs at frame " << frame;
            }
            EXPECT_GE(compared, 10) << "game " << i;
            if (battleEnded(*first.game->battle()) || battleEnded(*players[i].game->battle()))
                EXPECT_EQ(lineWithoutResult(first.game->app), lineWithoutResult(players[i].game->app));
        }
        // Each game's result is its own player's: one won, the others lost.
        int wins = 0;
        for (const Player& p : players)
            wins += battleLine(p.game->app).find("result=win") != std::string::npos;
        if (battleEnded(*first.game->battle())) EXPECT_EQ(wins, 1);
        // Turns of the battle before, still under way when the next one opened, are refused.
        EXPECT_EQ(log.count("lies outside its turn"), 0u);
        EXPECT_EQ(log.count("desync at frame"), 0u) << "every state hash the games sent each other is alike";
        EXPECT_EQ(log.count("is not in the battle"), 0u);
    }
};

TEST_F(OnlineBattleTest, TwoGamesWithJitteredTurnsRunOneBattleForTwentySeeds)
{
    ASSERT_TRUE(relay.started());
    std::vector<test::OnlineGame*> games{&add("a"), &add("b")};
    openBattle(games, "toxic");
    if (HasFatalFailure()) return;
    long long waited = 0;
    for (unsigned seed = 1; seed <= 20; ++seed) {
        if (seed > 1) openAgain(games, seed);
        if (HasFatalFailure()) return;
        const std::vector<Player> players = play(games, seed, framesOr(24 * 20));
        expectOneBattle(players, seed);
        if (HasFailure()) return;
        for (const Player& p : players) waited += lockstepCounts(*p.game->battle())->platformFramesWaited;
    }
    std::printf("%s\n", battleLine(games.front()->app).c_str());
    EXPECT_GT(waited, 0) << "with up to 200 ms of delay the games wait for each other's turns";
    // The input delay grows to what the network takes, so the waits stay few.
    EXPECT_LT(waited, 2 * 20 * framesOr(24 * 20) / 5);
}

// Each game's result is its own player's, and the games run on under the end screen: nothing
// they hash after the end may be taken for a desync.
TEST_F(OnlineBattleTest, TwoGamesRunningOnPastTheirEndReportNoDesync)
{
    std::vector<test::OnlineGame*> games;
    std::vector<Player> players = playTwoToTheEnd(games);
    if (HasFailure()) return;
    const long long end = games[0]->battle()->battleFrames;
    EXPECT_TRUE(until([&] {
        for (Player& p : players) p.jitter->deliver();
        return std::all_of(games.begin(), games.end(), [&](test::OnlineGame* g) {
            return g->battle() && g->battle()->battleFrames >= end + 72;
        });
    })) << "the games run on under the end screen";
    EXPECT_EQ(log.count("desync at frame"), 0u);
}

// A decided battle has nothing more to wait for: losing the relay then keeps the end screen.
TEST_F(OnlineBattleTest, GamesThatLoseTheRelayAfterTheEndStayOnTheirEndScreens)
{
    std::vector<test::OnlineGame*> games;
    std::vector<Player> players = playTwoToTheEnd(games);
    if (HasFailure()) return;
    relayAnswers = false;
    EXPECT_TRUE(until(
        [&] {
            for (Player& p : players) p.jitter->deliver();
            return log.count("online: the connection to the relay was lost") == 2;
        },
        30))
        << "both games notice";
    settle(60);
    for (test::OnlineGame* g : games) {
        EXPECT_EQ(g->screen()->name, "game") << g->name();
        EXPECT_FALSE(g->battle()->dead) << g->name();
    }
    EXPECT_EQ(log.count("msg: " + get_txt(games[0]->app.language, "online_connection_lost")), 2u);
}

TEST_F(OnlineBattleTest, FourGamesWithJitteredTurnsRunOneBattleForTwentySeeds)
{
    ASSERT_TRUE(relay.started());
    std::vector<test::OnlineGame*> games{&add("a"), &add("b"), &add("c"), &add("d")};
    openBattle(games, "toxic");
    if (HasFatalFailure()) return;
    for (unsigned seed = 1; seed <= 20; ++seed) {
        if (seed > 1) openAgain(games, seed);
        if (HasFatalFailure()) return;
        expectOneBattle(play(games, seed, framesOr(24 * 10)), seed);
        if (HasFailure()) return;
    }
}

// The room's next battle opened by one game a while before the other, which stays in the battle
// before meanwhile: neither battle may take the other's turns, and the next one runs in step.
TEST_F(OnlineBattleTest, TheNextBattleOfARoomOpenedFirstByOneGameRunsInStepOnBoth)
{
    ASSERT_TRUE(relay.started());
    test::OnlineGame& a = add("a");
    test::OnlineGame& b = add("b");
    std::vector<test::OnlineGame*> games{&a, &b};
    openBattle(games, "toxic");
    if (HasFatalFailure()) return;
    expectOneBattle(play(games, 1, 24 * 12), 1);
    if (HasFailure()) return;
    const std::shared_ptr<screenGame> first = b.battle();

    ASSERT_TRUE(setRoomProperty(a.app, "seed", std::int64_t{2}));
    ASSERT_TRUE(until([&] { return b.app.online.room.seed == 2; }));
    show_game(a.app, first->map_name, a.battle()->player_gid, true);
    ASSERT_TRUE(until([&] {
        return a.battle() && a.battle() != first && a.battle()->loaded() && !a.battle()->pause;
    })) << "A opens the next battle";
    settle(120);
    EXPECT_EQ(b.battle(), first) << "B is still in the battle before";
    show_game(b.app, first->map_name, first->player_gid, true);
    ASSERT_TRUE(until([&] { return b.battle() != first && b.battle()->loaded(); })) << "B follows";

    expectOneBattle(play(games, 2, 24 * 10), 2);
    for (test::OnlineGame* g : games) {
        EXPECT_GE(g->battle()->battleFrames, 24 * 10) << g->name();
    }
    EXPECT_EQ(log.count("turn of actor"), 0u) << "no turn of either battle reached the other";
}

// The test games run on virtual clocks, many times faster than the wall clock, so they send their
// turns faster than the relay's event budget: the relay must slow them down, never lose a turn.
class ThrottledRelayBattleTest : public OnlineBattleTest
{
protected:
    ThrottledRelayBattleTest() : OnlineBattleTest(options()) {}
    static relay::RelayOptions options()
    {
        relay::RelayOptions o = testsupport::loopbackRelayOptions();
        o.eventsPerSecond = 60;
        o.eventBurst = 24;
        return o;
    }
};

TEST_F(ThrottledRelayBattleTest, TurnsOverTheRelaysEventBudgetAreSlowedNotLost)
{
    ASSERT_TRUE(relay.started());
    std::vector<test::OnlineGame*> games{&add("a"), &add("b")};
    openBattle(games, "toxic");
    if (HasFatalFailure()) return;
    expectOneBattle(play(games, 3, 24 * 10), 3);
    for (test::OnlineGame* g : games) {
        EXPECT_GE(g->battle()->battleFrames, 24 * 10) << g->name();
    }
    EXPECT_GE(relay.logged("sends too fast"), 1u) << "the games went over the budget";
}

} // namespace
} // namespace game
