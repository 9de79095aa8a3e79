// Two players whose full/half options differ: every send leaves with the sender's share of its
// squad on both games.

#include "OnlineGames.h"
#include "game/battle/hives/Hive.h"
#include "game/battle/hud/BattleHud.h"
#include "game/battle/hud/OptionButton.h"
#include "game/battle/play/BattleCommands.h"
#include "game/battle/play/SendCommand.h"
#include "game/battle/squads/Squad.h"

#include <map>

namespace game {
namespace {

using SendAmountTest = test::OnlineGames;

// The share of a sent squad that left, by the send's squad id, taken on one game.
struct Shares
{
    std::map<std::string, double> left;
    // Squad id to its amount just before its send was applied.
    std::map<std::string, double> before;
    std::map<std::string, int> side;
};

void watchSends(screenGame& b, Shares& shares)
{
    addCommandObserver(b, [&b, &shares](const BattleCommand& c) {
        const auto order = c.kind == "send" ? parseSend(c.text) : std::nullopt;
        if (!order) return;
        if (const Squad* s = b.getUnitByID(order->squad); s && !shares.before.count(order->squad)) {
            shares.before[order->squad] = s->nano;
            shares.side[order->squad] = c.side;
        }
    });
}

// After the frame that applied them: what the sent squads carry away.
void measure(screenGame& b, Shares& shares)
{
    for (const auto& [id, before] : shares.before) {
        if (shares.left.count(id)) continue;
        const Squad* s = b.getUnitByID(id);
        if (s && !s->dead && s->act != "idle" && before > 0) shares.left[id] = s->nano / before;
    }
}

TEST_F(SendAmountTest, EverySendSplitsByItsSendersOptionOnBothGames)
{
    ASSERT_TRUE(relay.started());
    test::OnlineGame& a = add("a");
    test::OnlineGame& b = add("b");
    startOnlineBattle(a, b, "toxic");
    if (HasFatalFailure()) return;
    test::OnlineGame* games[] = {&a, &b};
    // A sends whole squads, B halves: A taps the sending option over to "full".
    ASSERT_FALSE(a.app.login_obj.option_sent);
    a.touch(*a.battle()->hud.option_sent_btn);
    ASSERT_TRUE(a.app.login_obj.option_sent);
    ASSERT_FALSE(b.app.login_obj.option_sent);

    Shares shares[2];
    watchSends(*a.battle(), shares[0]);
    watchSends(*b.battle(), shares[1]);
    long long lastFrame[2] = {-1, -1};
    until(
        [&] {
            for (int i = 0; i < 2; ++i) {
                screenGame& battle = *games[i]->battle();
                measure(battle, shares[i]);
                if (battle.battleFrames == lastFrame[i] || battle.battleFrames % 24 != 0) continue;
                lastFrame[i] = battle.battleFrames;
                // Each player sends its idle squads standing on a hive to the nearest other hive.
                const std::vector<std::shared_ptr<Squad>> squads = battle.units;
                for (const auto& s : squads)
                    if (!s->dead && s->gid == battle.player_gid && s->act == "idle" && s->nano >= 4)
                        if (Hive* at = screenGame::asHive(s->hive.get()))
                            if (Hive* target = battle.getNearestReachableHive(*at, s->gid, false))
                                issueSend(battle, *s, *target);
            }
            return shares[0].left.size() >= 8 && shares[1].left.size() >= 8;
        },
        60);

    int compared = 0;
    const int fullSide = a.battle()->player_gid;
    for (const auto& [id, share] : shares[0].left) {
        const auto other = shares[1].left.find(id);
        if (other == shares[1].left.end()) continue;
        ++compared;
        SCOPED_TRACE(id);
        EXPECT_NEAR(share, other->second, 0.1) << "both games split the send alike";
        if (shares[0].side[id] == fullSide)
            EXPECT_NEAR(share, 1, 0.1) << "A's sends leave whole";
        else
            EXPECT_NEAR(share, 0.5, 0.15) << "B's sends leave with half";
    }
    EXPECT_GE(compared, 4) << "sends of both players seen on both games";
}

} // namespace
} // namespace game
