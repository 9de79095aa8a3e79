// A spell cast online by the number key reaches the other game as a command and strikes there as
// on the caster's game, with the caster's upgraded power, not the receiver's.

#include "OnlineGames.h"
#include "game/battle/play/BattleCommands.h"
#include "game/battle/spells/SpellCommand.h"
#include "game/battle/squads/Squad.h"
#include "game/shell/profile/Profile.h"

#include <map>

namespace game {
namespace {

using OnlineSpellTest = test::OnlineGames;

// What each applied cast did on one game: the strength its targets lost, by squad id.
struct Struck
{
    std::map<std::string, double> lost;
    long long frame = -1;
};

void watchCasts(screenGame& battle, Struck& struck)
{
    addCommandKind(battle, "spell", [&struck](screenGame& b, const BattleCommand& c) {
        std::map<std::string, double> before;
        if (const auto order = parseSpell(c.text))
            for (const SpellTarget& t : getTargetsForCast(b, order->x, order->y, c.side, order->values))
                if (t.squad) before[t.squad->_id] = t.squad->nano;
        applySpell(b, c);
        struck.frame = c.frame;
        for (const auto& [id, nano] : before)
            if (const Squad* s = b.getUnitByID(id)) struck.lost[id] = nano - std::max(0.0, s->nano);
    });
}

TEST_F(OnlineSpellTest, AKeyCastStrikesAlikeOnBothGamesWithTheCastersPower)
{
    ASSERT_TRUE(relay.started());
    test::OnlineGame& a = add("a");
    test::OnlineGame& b = add("b");
    // A's strike is upgraded twice: 40 instead of 20.
    login_obj_set_item_lvl(a.app.login_obj, "strike_power_pts", 2);
    startOnlineBattle(a, b, "toxic");
    if (HasFatalFailure()) return;
    screenGame& battleA = *a.battle();
    ASSERT_DOUBLE_EQ(battleA.spells.find("strike")->power, 40);
    ASSERT_DOUBLE_EQ(b.battle()->spells.find("strike")->power, 20);
    Struck struck[2];
    watchCasts(battleA, struck[0]);
    watchCasts(*b.battle(), struck[1]);

    // A squad of B's side with more than A's strike can take.
    const Squad* target = nullptr;
    ASSERT_TRUE(until([&] {
        for (const auto& s : battleA.units)
            if (!s->dead && s->gid == b.battle()->player_gid && s->act == "idle" && s->nano > 45)
                target = s.get();
        return target != nullptr;
    })) << "B's hives grow a squad";
    const std::string id = target->_id;
    a.rt.mouse({engine::MouseEvent::Type::move, battleA.gamemc->x + target->x * battleA.gamemc->xScale,
                battleA.gamemc->y + (target->y - 30) * battleA.gamemc->yScale});
    a.rt.key({"1", "down"});
    a.rt.key({"1", "up"});

    ASSERT_TRUE(until([&] { return struck[0].lost.count(id) && struck[1].lost.count(id); }))
        << "the cast is applied on both games";
    EXPECT_EQ(struck[0].frame, struck[1].frame) << "at the same battle frame";
    EXPECT_DOUBLE_EQ(struck[0].lost[id], 40);
    EXPECT_DOUBLE_EQ(struck[1].lost[id], 40) << "with the caster's power";
}

} // namespace
} // namespace game
