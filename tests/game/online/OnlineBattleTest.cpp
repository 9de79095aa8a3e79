// Two games playing one online battle to its end, each sending its own side's squads as a player
// would, while the other replays those sends. Only sends travel, on arrival, with no common
// clock: how far the two battles drift apart is measured and printed, not required.

#include "OnlineGames.h"
#include "game/battle/hives/Hive.h"
#include "game/battle/play/SendCommand.h"
#include "game/battle/squads/Squad.h"
#include "game/online/SquadExchange.h"

#include <cstdio>
#include <gmock/gmock.h>
#include <map>

namespace game {
namespace {

using OnlineBattleTest = test::OnlineGames;

// Every idle squad of the local side standing on a hive goes to the nearest hive it can reach
// that its side does not own.
void sendIdleSquads(screenGame& b)
{
    const std::vector<std::shared_ptr<Squad>> squads = b.units; // sends add stay-behind squads
    for (const auto& s : squads) {
        if (s->dead || s->gid != b.player_gid || s->act != "idle" || !screenGame::asHive(s->hive.get()))
            continue;
        if (Hive* target = b.getNearestReachableHive(*s->hive, s->gid, false)) issueSend(b, *s, *target);
    }
}

// Hive owners in node order, taken once a second of battle.
using Owners = std::vector<int>;
Owners ownersOf(const screenGame& b)
{
    Owners owners;
    for (const auto& n : b.nodes)
        if (const Hive* h = screenGame::asHive(n.get())) owners.push_back(h->gid);
    return owners;
}

struct Side
{
    test::OnlineGame* game = nullptr;
    std::map<long long, Owners> owners; // by battle frame
    long long lastFrame = -1;
    int received = 0, replayed = 0;
};

TEST_F(OnlineBattleTest, TwoGamesPlayOneOnlineBattleToItsEndAndBothPrintTheBattleLine)
{
    ASSERT_TRUE(relay.started());
    test::OnlineGame& a = add("a");
    test::OnlineGame& b = add("b");
    openOnlineBattle(a, b, "toxic");
    if (HasFatalFailure()) return;

    std::vector<Side> sides(2);
    sides[0].game = &a;
    sides[1].game = &b;
    for (Side& side : sides) {
        // The battle's own callback, counted.
        std::weak_ptr<screenGame> weak = side.game->battle();
        side.game->app.client->callbacks().onEvent = [weak, &side](int code, const auto& content,
                                                                   int sender) {
            ++side.received;
            if (auto battle = weak.lock(); battle && replayReceivedSend(*battle, code, content, sender))
                ++side.replayed;
        };
    }
    const auto decided = [](const test::OnlineGame& g) { return g.app.battleDecided(); };
    // Once one player's battle has ended, that player sends no more, and the other copy may never
    // end: four minutes of battle at most.
    constexpr long long kMostFrames = 24 * 60 * 4;
    const auto over = [&](const Side& side) {
        return decided(*side.game) || side.game->battle()->battleFrames >= kMostFrames;
    };
    until(
        [&] {
            for (Side& side : sides) {
                screenGame& battle = *side.game->battle();
                if (battle.battleFrames == side.lastFrame || over(side)) continue;
                side.lastFrame = battle.battleFrames;
                if (battle.battleFrames % 24 == 0) {
                    side.owners[battle.battleFrames] = ownersOf(battle);
                    sendIdleSquads(battle);
                }
            }
            return over(sides[0]) && over(sides[1]);
        },
        200);

    // Seconds at which both battles had run as many frames, and how many hives they disagree on.
    int firstApart = -1, mostApart = 0, compared = 0;
    for (const auto& [frame, owners] : sides[0].owners) {
        const auto other = sides[1].owners.find(frame);
        if (other == sides[1].owners.end() || other->second.size() != owners.size()) continue;
        ++compared;
        int apart = 0;
        for (std::size_t i = 0; i < owners.size(); ++i) apart += owners[i] != other->second[i];
        if (apart && firstApart < 0) firstApart = static_cast<int>(frame / 24);
        mostApart = std::max(mostApart, apart);
    }
    for (Side& side : sides) {
        std::printf("side %d: %s; sends received %d, replayed %d\n", side.game->battle()->player_gid,
                    battleLine(side.game->app).c_str(), side.received, side.replayed);
    }
    std::printf("drift: %d seconds compared, first apart at second %d, at most %d of %zu hives owned "
                "differently\n",
                compared, firstApart, mostApart,
                sides[0].owners.empty() ? 0 : sides[0].owners.begin()->second.size());

    // Only the exchange itself is required; the outcomes are measured.
    EXPECT_EQ(a.battle()->map_name, b.battle()->map_name);
    for (Side& side : sides) {
        EXPECT_GT(side.replayed, 0) << "the other player's sends were replayed";
        EXPECT_THAT(battleLine(side.game->app),
                    testing::MatchesRegex(
                        "battle: map=map[0-9]+ result=(win|loss|undecided) frames=[0-9]+ seconds=.*"));
    }
}

} // namespace
} // namespace game
