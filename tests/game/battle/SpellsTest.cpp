/*
 * Casts spells in small battles and checks targets, effects, costs, cooldowns and the button bar.
 * `castSpell` applies a spell and takes energy from the profile; `castCharge` adds the charge and
 * the cooldowns of the bar, and the number keys go through battle commands without either. Drag
 * tests run the whole way from a touch on a button to its release over the world. Costs live in
 * the shared profile `app.login_obj`, while the spell values and cooldowns belong to each battle,
 * so the order of setting the profile and opening the arena matters.
 */
#include "PlayFixture.h"
#include "game/battle/play/BattleCommands.h"
#include "game/battle/play/FrameLoop.h"
#include "game/battle/spells/BattleSpells.h"
#include "game/battle/spells/SpellButton.h"
#include "game/battle/spells/SpellCommand.h"
#include "game/lib/HintBar.h"
#include "game/lib/ombrelLang.h"
#include "game/shell/profile/Profile.h"
#include "game/shell/profile/Saves.h"
#include "game/shell/rules/Progression.h"

namespace game {
namespace {

// Starts each test with 50 energy and 3 charges of all five spells, set before a battle opens. The
// expected costs are counted from these numbers: one cast leaves 49 energy and, if it uses a
// charge, 2 charges.
class SpellsTest : public PlayFixture
{
protected:
    SpellsTest()
    {
        app.login_obj.energy = 50;
        writeSheet("stuff1", "sprites1", {{"attack_over", 3}}, 1); // the drag preview's mark
        for (const char* id : {"strike", "plate", "superarmor", "descent", "freeze"}) charges(id, 3);
    }

    void charges(const std::string& id, long long n)
    {
        // Charges are kept among the profile's item levels under the spell's id plus `_charges`,
        // as in `strike_charges`. The saved file uses the same key.
        login_obj_set_item_lvl(app.login_obj, id + "_charges", n);
    }
    long long charges(const std::string& id) const
    {
        return login_obj_get_item_lvl(app.login_obj, id + "_charges");
    }
    // The arena with the computer sides holding still, so squads stay where the test puts them.
    std::shared_ptr<screenGame> calmArena()
    {
        auto battle = arena();
        battle->ai = false;
        rt.stage().insert(0, battle); // where touches find the bar
        return battle;
    }
    // A squad of the side standing at a world point (its node is "2").
    Squad& squadAtPoint(screenGame& b, double x, double y, const std::string& type, double nano, int side)
    {
        Squad& s = squadAt(b, "2", type, nano, side);
        // Casting measures from x and y, so these decide whether the squad is hit; its node plays
        // no part in the distances.
        s.x = x;
        s.y = y;
        s.place();
        return s;
    }
    std::optional<double> cooldown(screenGame& b, const std::string& id)
    {
        // No value means the spell is ready. The button is dereferenced unchecked, so the id has
        // to be one of the bar's and the bar has to be made already.
        return b.spells.button(id)->cooldown;
    }
};

TEST_F(SpellsTest, CastStartsCooldownsThatALaterCastLengthens)
{
    auto battle = calmArena();
    squadAtPoint(*battle, 600, 500, "l1", 50, 2);
    // The strike ignores this squad of the player's; it is here as the target of the later plate,
    // which would otherwise find nothing and start no cooldown.
    squadAtPoint(*battle, 600, 500, "l1", 5, 1);

    ASSERT_TRUE(castCharge(*battle, 600, 470, 1, "strike"));
    // The cast spell waits 6000 ms and each of the others 2000 ms, so a different spell can follow
    // sooner than the same one.
    EXPECT_EQ(cooldown(*battle, "strike"), 6000);
    for (const char* other : {"plate", "superarmor", "descent", "freeze"})
        EXPECT_EQ(cooldown(*battle, other), 2000);
    EXPECT_EQ(charges("strike"), 2);
    EXPECT_FALSE(castCharge(*battle, 600, 470, 1, "strike")) << "strike is cooling down";
    EXPECT_EQ(charges("strike"), 2);

    // Turns the cooldowns alone, without running frames, which keeps the remaining times exact:
    // strike 6000 - 2500 = 3500.
    battle->hooks.turnSpells(2500);
    EXPECT_EQ(cooldown(*battle, "plate"), std::nullopt) << "plate's 2000 ms ran out";
    ASSERT_TRUE(castCharge(*battle, 600, 470, 1, "plate"));
    // A running cooldown is lengthened by the other spell's 2000, giving 5500, while the expired
    // one of freeze starts again at 2000.
    EXPECT_EQ(cooldown(*battle, "strike"), 3500 + 2000);
    EXPECT_EQ(cooldown(*battle, "plate"), 6000);
    EXPECT_EQ(cooldown(*battle, "freeze"), 2000);

    // The wipe shows the part that has run; at the end the icon is bright again.
    SpellButton& strike = *battle->spells.button("strike");
    battle->hooks.turnSpells(1000);
    EXPECT_TRUE(strike.cooldownbg->isVisible);
    // The wipe measures against the whole length including the extension, 6000 + 2000 = 8000.
    // After another 1000 ms, 4500 are left, so 1 - 4500 / 8000 = 0.4375 has run.
    EXPECT_DOUBLE_EQ(strike.wipeProgress(), 1 - 4500.0 / 8000);
    EXPECT_DOUBLE_EQ(strike.body->alpha, 0.4);
    battle->hooks.turnSpells(4500);
    EXPECT_EQ(strike.cooldown, std::nullopt);
    EXPECT_FALSE(strike.cooldownbg->isVisible);
    EXPECT_DOUBLE_EQ(strike.body->alpha, 1);
}

TEST_F(SpellsTest, CooldownsStandStillWhilePaused)
{
    auto battle = arena();
    squadAtPoint(*battle, 600, 500, "l1", 50, 2);
    ASSERT_TRUE(castCharge(*battle, 600, 470, 1, "strike"));
    battle->pause = true;
    // 24 frames are one second of battle time. The same count runs again after the pause, and only
    // then does the cooldown drop, from 6000 to 5000.
    for (int i = 0; i < 24; ++i) frame();
    EXPECT_EQ(cooldown(*battle, "strike"), 6000);
    battle->pause = false;
    for (int i = 0; i < 24; ++i) frame();
    EXPECT_NEAR(*cooldown(*battle, "strike"), 5000, 1e-6);
}

TEST_F(SpellsTest, TargetsLieAroundAPoint30BelowTheCastWithinTheStrictRange)
{
    auto battle = calmArena();
    // The aim of a cast at (600, 370) is (600, 400); the range is 100.
    Squad& edge = squadAtPoint(*battle, 600, 500, "l1", 50, 2);
    Squad& inside = squadAtPoint(*battle, 600, 499.5, "l1", 50, 2);
    Squad& neutral = squadAtPoint(*battle, 600, 400, "l1", 50, 0);
    Squad& own = squadAtPoint(*battle, 600, 400, "l1", 50, 1);
    Squad& dying = squadAtPoint(*battle, 600, 400, "l1", 50, 3);
    // Stands right at the aim, so its absence from the hits shows that dead squads are skipped,
    // not that it was too far away.
    dying.dead = true;
    const auto squadsHit = [&](const std::string& id) {
        std::vector<Squad*> out;
        // Reads just the squad of a target, which suits the spells used here; freeze can also hit
        // hives.
        for (const SpellTarget& t : getTargetsForCast(*battle, 600, 370, 1, id)) out.push_back(t.squad);
        return out;
    };
    // Raises the limit on this battle's own values, so the range and not the number of targets
    // decides who is left out.
    battle->spells.values[0].targets = 5; // strike
    EXPECT_EQ(squadsHit("strike"), (std::vector<Squad*>{&inside, &neutral}))
        << "a squad exactly at the range is out";
    battle->spells.values[0].targets = 1;
    // `neutral` stands exactly at the aim and `inside` is 99.5 away, so with one target the strike
    // does not look for the nearest.
    EXPECT_EQ(squadsHit("strike"), (std::vector<Squad*>{&inside})) << "the first in squad-list order";
    EXPECT_EQ(squadsHit("plate"), (std::vector<Squad*>{&own}));
    EXPECT_TRUE(getTargetsForCast(*battle, 600, 470, 1, "plate").empty()) << "the aim (600, 500) is 100 away";
    // Half a unit makes the difference: the aim moves to (600, 499.5), which is 99.5 from the
    // squad at y 400.
    EXPECT_EQ(getTargetsForCast(*battle, 600, 469.5, 1, "plate").size(), 1u);
    (void)edge;
}

TEST_F(SpellsTest, StrikeDamagesForThePlayerAndKillsWithTheExplodedAnimation)
{
    auto battle = calmArena();
    // With 15 the squad has less than the strike's 20, so it dies and the statistics count the 15
    // it really lost.
    Squad& weak = squadAtPoint(*battle, 600, 500, "l1", 15, 2);
    ASSERT_TRUE(castSpell(*battle, 600, 470, 1, "strike"));
    EXPECT_TRUE(weak.dead);
    EXPECT_EQ(weak.act, "exploded");
    EXPECT_EQ(battle->stats.squads_kills, 1);
    EXPECT_DOUBLE_EQ(BattleStats::of(battle->stats.killed, 1), 15)
        << "the damage dealt after the cap counts for side 1";
    EXPECT_EQ(app.login_obj.energy, 49);
}

TEST_F(SpellsTest, PlateFillsUpToTheCapAndLowersNothing)
{
    struct Case
    {
        const char* name;
        double belowCap; // the squad's amount is nanomax minus this
        double gained;
    };
    for (const Case& c : {Case{"five below", 5, 5}, Case{"thirty below", 30, 20}, Case{"at the cap", 0, 0},
                          Case{"above the cap", -12, 0}}) {
        SCOPED_TRACE(c.name);
        auto battle = calmArena();
        Squad& s = squadAtPoint(*battle, 600, 500, "l1", 1, 1);
        // Set relative to the squad's own maximum, so the cases hold whatever that maximum is.
        s.nano = s.nanomax - c.belowCap;
        const double before = s.nano;
        // The cast succeeds even where it adds nothing: a friendly squad in range is enough. Plate
        // adds 20 but stops at the maximum, so 30 below gains 20 and 5 below gains 5, and a squad
        // 12 above keeps its surplus.
        EXPECT_TRUE(castSpell(*battle, 600, 470, 1, "plate"));
        EXPECT_DOUBLE_EQ(s.nano, before + c.gained);
    }
}

TEST_F(SpellsTest, FreezeTakesTheTwoFarthestEnemiesForThreeSeconds)
{
    auto battle = calmArena();
    Hive& enemyHive = hive(*battle, "3"); // (900, 500)
    own(enemyHive, 2);
    Squad& near = squadAtPoint(*battle, 900, 485, "l1", 20, 2);
    Squad& far = squadAtPoint(*battle, 960, 500, "l1", 20, 3);
    Squad& mine = squadAtPoint(*battle, 990, 500, "l1", 20, 1);
    // Aim (900, 490): the hive is 10 away, `near` 5, `far` about 60.8; own squads never count.
    EXPECT_TRUE(castSpell(*battle, 900, 460, 1, "freeze"));
    // Candidates are ranked from the farthest inwards, and two are taken: `far` at 60.8 and the
    // hive at 10. `near` at 5 drops out, so being closer to the aim is no advantage here.
    EXPECT_TRUE(far.frozen());
    EXPECT_TRUE(enemyHive.frozen());
    EXPECT_FALSE(near.frozen());
    EXPECT_FALSE(mine.frozen());
    ASSERT_EQ(far.cons.size(), 1u);
    EXPECT_DOUBLE_EQ(far.cons[0]->ttl, 3000);
    ticks(*battle, 71); // 2958 ms
    EXPECT_TRUE(far.frozen());
    // 73 ticks come to about 3042 ms, just past the 3000 of the condition.
    ticks(*battle, 2);
    EXPECT_FALSE(far.frozen());
}

TEST_F(SpellsTest, FreezeLeavesNeutralHivesAlone)
{
    auto battle = calmArena();
    // The aim is (900, 500), the hive's centre, so the distance cannot be what rules it out. With
    // no target the cast returns false.
    EXPECT_FALSE(castSpell(*battle, 900, 470, 1, "freeze")) << "hive 3 is neutral";
    EXPECT_FALSE(hive(*battle, "3").frozen());
}

TEST_F(SpellsTest, DescentDropsALightSquadFromTheTopEdgeWhateverTheLimit)
{
    auto battle = calmArena();
    app.login_obj.light = "l1";
    // A limit of 0 means side 1 may not get another squad in the usual way; the assertion makes
    // sure of that before the descent goes past it.
    battle->limits[1] = 0;
    ASSERT_FALSE(battle->checkLimit(1));
    const std::size_t before = battle->units.size();
    ASSERT_TRUE(castSpell(*battle, 900, 470, 1, "descent")); // the neutral hive 3
    ASSERT_EQ(battle->units.size(), before + 1);
    Squad& dropped = *battle->units.back();
    // Keeps a share of the squad, so the reference stays valid through the ticks below even if the
    // battle drops it from its list.
    kept.push_back(dropped.shared_from_this());
    EXPECT_EQ(dropped.utype, "l1");
    EXPECT_EQ(dropped.gid, 1);
    EXPECT_DOUBLE_EQ(dropped.nano, 10);
    EXPECT_EQ(dropped.y, 0);
    EXPECT_NEAR(dropped.x, 900, 20);
    EXPECT_EQ(dropped.act, "fly");
    EXPECT_EQ(dropped.tar.get(), battle->node("3"));
    EXPECT_LT(dropped.vy, 0) << "the take-off's upward start";
    // Bounded at 480 ticks, 20 seconds, so a squad that does not land fails the checks below
    // instead of hanging the test.
    for (int i = 0; i < 24 * 20 && dropped.act == "fly"; ++i) tick(*battle);
    EXPECT_EQ(dropped.hive.get(), battle->node("3")) << "it flew down onto the hive";
    EXPECT_EQ(dropped.y, 500);
}

// Online the caster's side is set up by the room, which every game knows; the profile is this
// game's own.
TEST_F(SpellsTest, DescentDropsTheCastingSidesLightTypeNotTheProfiles)
{
    auto battle = calmArena();
    app.login_obj.light = "l1";
    // The two sources differ on purpose: taking the type from the profile would drop an `l1` for
    // side 2.
    battle->game_players[2].light = "l3";
    ASSERT_TRUE(castSpell(*battle, 900, 470, 2, "descent"));
    Squad& dropped = *battle->units.back();
    kept.push_back(dropped.shared_from_this());
    EXPECT_EQ(dropped.gid, 2);
    EXPECT_EQ(dropped.utype, "l3");
}

TEST_F(SpellsTest, SuperarmorWithoutAHeavyCommanderUpgradesOnlyRowsWithAnUpgrade)
{
    auto battle = calmArena();
    Squad& heavy = squadAtPoint(*battle, 600, 500, "h1", 20, 1);
    // The cast runs and pays 1 energy, but as it changes nothing it returns false, and then
    // neither the charge nor the cooldown is touched.
    EXPECT_FALSE(castCharge(*battle, 600, 470, 1, "superarmor")) << "h1 has no upgrade";
    EXPECT_EQ(charges("superarmor"), 3);
    EXPECT_EQ(cooldown(*battle, "superarmor"), std::nullopt);
    EXPECT_EQ(app.login_obj.energy, 49) << "the cast itself still took its energy";

    // Moves the heavy squad 500 units from the aim, so that the next cast has the light one alone
    // in range.
    heavy.x = 100;
    Squad& light = squadAtPoint(*battle, 600, 500, "l1", 20, 1);
    EXPECT_TRUE(castCharge(*battle, 600, 470, 1, "superarmor"));
    // The upgrade replaces the squad instead of changing it: the old object is dead and the new
    // one, with the same 20, is last in the list.
    EXPECT_TRUE(light.dead);
    const Squad& made = *battle->units.back();
    EXPECT_EQ(made.utype, "h1");
    EXPECT_DOUBLE_EQ(made.nano, 20);
    EXPECT_EQ(charges("superarmor"), 2);
}

TEST_F(SpellsTest, SuperarmorWithAHeavyCommanderTurnsLightSquadsIntoItsType)
{
    auto battle = calmArena();
    // Written after the arena opened and still used, so the cast goes by the profile's present
    // value. It overrides the type that the squad's own row would give.
    app.login_obj.heavy = "h3";
    Squad& light = squadAtPoint(*battle, 600, 500, "l2", 20, 1);
    light.setAct("moving");
    EXPECT_TRUE(castSpell(*battle, 600, 470, 1, "superarmor"));
    EXPECT_EQ(battle->units.back()->utype, "h3");
    // The replacement does not take over the movement of the squad it replaces.
    EXPECT_EQ(battle->units.back()->act, "idle");
}

TEST_F(SpellsTest, AReleaseWithoutTargetsTakesEnergyButNoCharge)
{
    auto battle = calmArena();
    app.login_obj.energy = 0;
    EXPECT_FALSE(castCharge(*battle, 100, 100, 1, "strike"));
    EXPECT_EQ(charges("strike"), 3);
    EXPECT_EQ(cooldown(*battle, "strike"), std::nullopt);
    app.login_obj.energy = 7;
    // No squad is near (100, 100), so the cast finds nothing, yet the energy goes from 7 to 6.
    EXPECT_FALSE(castCharge(*battle, 100, 100, 1, "strike"));
    EXPECT_EQ(app.login_obj.energy, 6);

    charges("strike", 0);
    // An enemy in range, so a missing target cannot be the reason for the refusal. The charge is
    // checked before the energy is taken, which therefore stays at 6.
    squadAtPoint(*battle, 600, 500, "l1", 50, 2);
    EXPECT_FALSE(castCharge(*battle, 600, 470, 1, "strike"));
    EXPECT_EQ(app.login_obj.energy, 6) << "without a charge nothing is cast";
}

TEST_F(SpellsTest, EmptySpellFadesItsBadgeAndStaysDark)
{
    auto battle = calmArena();
    charges("strike", 1);
    SpellButton& strike = *battle->spells.button("strike");
    // A copy of the colour taken before the cast, since the disc is darkened to half of it once
    // the last charge is gone.
    const engine::Color lit = strike.disc->fillColor;
    squadAtPoint(*battle, 600, 500, "l1", 50, 2);
    ASSERT_TRUE(castCharge(*battle, 600, 470, 1, "strike"));
    EXPECT_EQ(strike.badgeText->text(), "0");
    // Six ticks are 250 ms, enough to let the fade finish.
    ticks(*battle, 6); // the 200 ms fade
    EXPECT_DOUBLE_EQ(strike.badge->alpha, 0);
    EXPECT_FLOAT_EQ(strike.disc->fillColor.r, lit.r / 2);
    battle->hooks.turnSpells(6000);
    // Two conditions darken the icon, a running cooldown and an empty stock, and it brightens only
    // when neither holds.
    EXPECT_DOUBLE_EQ(strike.body->alpha, 0.4) << "the cooldown ended, but no charge is left";
}

TEST_F(SpellsTest, NumberKeysCastWithoutChargesOrCooldownsAlsoWhilePaused)
{
    auto battle = calmArena();
    charges("strike", 0);
    charges("plate", 2);
    Squad& enemy = squadAtPoint(*battle, 600, 500, "l1", 50, 2);
    Squad& friendly = squadAtPoint(*battle, 600, 500, "l1", 10, 1);
    // Gives plate a cooldown that would stop `castCharge`, as the zero charges of strike would, so
    // both ways past the bar's rules are tried.
    battle->spells.button("plate")->addCooldown(3000);
    const std::string badge = battle->spells.button("plate")->badgeText->text();
    battle->pause = true;
    // A key press has no position of its own: the spell goes where the mouse last was, here the
    // world point (600, 470).
    rt.mouse({engine::MouseEvent::Type::move, battle->gamemc->x + 600 * battle->gamemc->xScale,
              battle->gamemc->y + 470 * battle->gamemc->yScale});

    rt.key({"1", "down"});
    EXPECT_DOUBLE_EQ(enemy.nano, 30) << "strike without a charge";
    rt.key({"1", "down"}); // held: no second cast
    EXPECT_DOUBLE_EQ(enemy.nano, 30);
    rt.key({"1", "up"});
    rt.key({"2", "down"});
    EXPECT_DOUBLE_EQ(friendly.nano, std::min(friendly.nanomax, 30.0)) << "plate while cooling down";
    EXPECT_EQ(charges("strike"), 0);
    EXPECT_EQ(charges("plate"), 2);
    EXPECT_EQ(cooldown(*battle, "plate"), 3000);
    EXPECT_EQ(cooldown(*battle, "strike"), std::nullopt);
    EXPECT_EQ(battle->spells.button("plate")->badgeText->text(), badge);
    // Two casts, 50 - 2 = 48: the keys save charges but not energy, and the repeated `down` of the
    // held key cost nothing.
    EXPECT_EQ(app.login_obj.energy, 48);
}

// Casts are battle commands: the player's carry this battle's values, and another side's cast
// (online, another player's) is cast with the values it carries and costs this profile nothing.
TEST_F(SpellsTest, CastsAreCommandsAndAnotherSidesCastUsesItsOwnValuesAtNoCostHere)
{
    auto battle = calmArena();
    // Far apart, so that they do not fight.
    Squad& enemy = squadAtPoint(*battle, 1400, 500, "l1", 50, 2);
    Squad& mine = squadAtPoint(*battle, 600, 500, "l1", 50, 1);
    rt.mouse({engine::MouseEvent::Type::move, battle->gamemc->x + 1400 * battle->gamemc->xScale,
              battle->gamemc->y + 470 * battle->gamemc->yScale});
    rt.key({"1", "down"});
    ASSERT_EQ(battle->commands.applied.size(), 1u);
    const BattleCommand& key = battle->commands.applied[0];
    EXPECT_EQ(key.kind, "spell");
    EXPECT_EQ(key.side, 1);
    // The command carries its values as text, so whoever applies it needs no look at the caster's
    // profile.
    const std::optional<SpellOrder> order = parseSpell(key.text);
    ASSERT_TRUE(order) << key.text;
    EXPECT_EQ(order->values.id, "strike");
    EXPECT_DOUBLE_EQ(order->values.power, 20);
    EXPECT_NEAR(order->x, 1400, 1e-9);
    EXPECT_FALSE(order->charged) << "a key uses no charge";
    EXPECT_DOUBLE_EQ(enemy.nano, 30);

    const double energy = app.login_obj.energy;
    // The spell's values are in the order range 100, power 45, targets 1, while the text form puts
    // the power first, as the malformed line below shows. `charged` is true, yet side 2's cast
    // must leave this profile's charges alone.
    SpellOrder theirs{{"strike", 100, 45, 1}, 600, 470, true};
    ASSERT_TRUE(scheduleCommand(*battle, {battle->battleFrames + 1, 2, 0, "spell", spellText(theirs)}));
    // Lacks the y after the x. The schedule takes it, and it ends as a log line without any effect
    // on the battle.
    ASSERT_TRUE(scheduleCommand(*battle, {battle->battleFrames + 1, 2, 1, "spell", "strike@600/45,1,100"}));
    frame();
    // 50 - 45 = 5; with this player's strike of 20 the squad would have 30.
    EXPECT_DOUBLE_EQ(mine.nano, 5) << "struck with the caster's power";
    // Still the 30 left by the player's own strike, so neither of side 2's commands reached this
    // squad.
    EXPECT_DOUBLE_EQ(enemy.nano, 30);
    EXPECT_EQ(app.login_obj.energy, energy);
    EXPECT_EQ(charges("strike"), 3);
    EXPECT_FALSE(cooldown(*battle, "strike"));
    EXPECT_TRUE(log.contains("is not <spell>@<x>,<y>/<power>,<targets>,<range>; ignored"));
}

TEST_F(SpellsTest, NumberKeysDoNothingBeforeTheBarIsMade)
{
    // Opened without waiting for the loading to finish, so there are no spell values yet and a key
    // press must neither cast nor cost energy.
    auto battle = open("map80");
    rt.key({"1", "down"});
    EXPECT_TRUE(battle->spells.values.empty());
    EXPECT_EQ(app.login_obj.energy, 50);
}

TEST_F(SpellsTest, BaseRowsStayAsTheyWereAfterABattleWithUpgrades)
{
    // Two points lift the power of strike from 20 to 40. Upgrades belong in the battle's own
    // values and must not be written into the rules, which all battles share.
    login_obj_set_item_lvl(app.login_obj, "strike_power_pts", 2);
    login_obj_set_item_lvl(app.login_obj, "freeze_range_pts", 1);
    // A copy by value; a reference would compare the rules with themselves and pass whatever the
    // battle did.
    const std::vector<Spell> rows = app.rules.spells_list;
    {
        auto battle = calmArena();
        EXPECT_DOUBLE_EQ(battle->spells.find("strike")->power, 40);
        EXPECT_DOUBLE_EQ(battle->spells.find("freeze")->r, 125);
        squadAtPoint(*battle, 600, 500, "l1", 50, 2);
        ASSERT_TRUE(castCharge(*battle, 600, 470, 1, "strike"));
        battle->removeAll();
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Spell& now = app.rules.spells_list[i];
        EXPECT_EQ(now.utype, rows[i].utype);
        EXPECT_EQ(now.power, rows[i].power);
        EXPECT_EQ(now.range, rows[i].range);
        EXPECT_EQ(now.targets, rows[i].targets);
    }
    // A second battle starts from the same rows. Had the first one written its 40 back, the points
    // would be added on top again and the power would come out higher.
    auto next = calmArena();
    EXPECT_DOUBLE_EQ(next->spells.find("strike")->power, 40);
    EXPECT_DOUBLE_EQ(get_spell_attr(app, "strike", "power"), 40);
}

// Adds the conversions a drag needs: a button's place on the screen to start from and a world
// point's place to drop on. Both are read when called, so the bar must have finished sliding in
// first.
class SpellDragTest : public SpellsTest
{
protected:
    engine::Point screenOf(const engine::DisplayObject& o) const { return o.localToContent(0, 0); }
    engine::Point screenOfWorld(const screenGame& b, double wx, double wy) const
    {
        return {b.gamemc->x + wx * b.gamemc->xScale, b.gamemc->y + wy * b.gamemc->yScale};
    }
};

TEST_F(SpellDragTest, DragMarksTargetsEvery14FramesAndTheReleaseCasts)
{
    auto battle = calmArena();
    holdBothSides(*battle);               // an ended battle hides the bar
    for (int i = 0; i < 24; ++i) frame(); // the bar slides in
    SpellButton& strike = *battle->spells.button("strike");
    EXPECT_DOUBLE_EQ(strike.y, rt.height() - 22 * app.scaleGraphics);
    Squad& enemy = squadAtPoint(*battle, 600, 500, "l1", 50, 2);

    const engine::Point on = screenOf(strike);
    // The return value tells whether something took the touch; if the button missed it, the rest
    // of the drag would test nothing.
    ASSERT_TRUE(rt.touch(engine::TouchPhase::began, on.x, on.y));
    const engine::Point over = screenOfWorld(*battle, 600, 470);
    rt.touch(engine::TouchPhase::moved, over.x, over.y);
    EXPECT_NEAR(screenOf(*strike.body).x, over.x, 1e-6) << "the icon follows the finger";
    const long long turns = battle->spells.spellsTurn;
    std::size_t marks = 0;
    // 28 frames cover two rounds of 14. A mark is noticed by the effects layer growing during a
    // frame, so the count is taken anew before each one.
    for (int i = 0; i < 28; ++i) {
        const std::size_t effects = battle->gfxmc->numChildren();
        frame();
        if (battle->gfxmc->numChildren() > effects) ++marks;
    }
    EXPECT_EQ(battle->spells.spellsTurn, turns + 28);
    EXPECT_EQ(marks, 2u) << "one mark over the enemy every 14 frames";
    EXPECT_DOUBLE_EQ(enemy.nano, 50) << "dragging casts nothing";

    rt.touch(engine::TouchPhase::ended, over.x, over.y);
    EXPECT_DOUBLE_EQ(enemy.nano, 30);
    EXPECT_EQ(charges("strike"), 2);
    EXPECT_EQ(strike.body->x, 0) << "the icon is back on its button";
    // Taken after the release: if the step were still hooked to the frames, the next one would
    // raise the counter.
    const long long released = battle->spells.spellsTurn;
    frame();
    EXPECT_EQ(battle->spells.spellsTurn, released) << "the drag step stopped";
}

// A cast pays its energy without saving; the end of the battle saves the energy and the charge
// together, so the file never holds one without the other.
TEST_F(SpellDragTest, ACastSavesNothingAndTheEndSavesItsEnergyWithItsCharge)
{
    auto battle = calmArena();
    holdBothSides(*battle);
    for (int i = 0; i < 24; ++i) frame();
    // Writes a file to compare with, so that `before` is the profile at the start of the battle.
    saveData(app);
    const auto saved = [&] {
        // Reads the file afresh at each call; a missing file counts as an empty object instead of
        // failing the parse.
        return nlohmann::json::parse(engine::readWholeFile(app.documentsDir / "save04.json").value_or("{}"));
    };
    const nlohmann::json before = saved();
    squadAtPoint(*battle, 600, 500, "l1", 50, 2);
    const engine::Point on = screenOf(*battle->spells.button("strike"));
    const engine::Point over = screenOfWorld(*battle, 600, 470);
    rt.touch(engine::TouchPhase::began, on.x, on.y);
    rt.touch(engine::TouchPhase::moved, over.x, over.y);
    rt.touch(engine::TouchPhase::ended, over.x, over.y);
    ASSERT_EQ(charges("strike"), 2) << "the strike was cast";
    EXPECT_EQ(saved(), before) << "the cast wrote nothing";

    endGame(*battle, false);
    const nlohmann::json after = saved();
    EXPECT_EQ(after["energy"], app.login_obj.energy);
    // The 2 matches the charge used by the drag, and the energy above is the reduced one, so both
    // halves of the cost arrive in the same save.
    EXPECT_EQ(after["items"]["strike_charges"], 2);
}

TEST_F(SpellDragTest, AReleaseWithNoChargeOrInItsCooldownSaysWhy)
{
    app.hints = std::make_unique<HintBar>(
        rt, nullptr,
        OverlaySettings{
            app.scaleGraphics, app.options_txt_offset, app.fontMain, app.options.options_console, {}});
    // Has to come before the arena opens: the badge is expected to be invisible from the start,
    // without a cast that would fade it.
    charges("freeze", 0);
    auto battle = calmArena();
    holdBothSides(*battle);
    for (int i = 0; i < 24; ++i) frame();
    Squad& enemy = squadAtPoint(*battle, 600, 500, "l1", 50, 2);
    const auto release = [&](const std::string& id) {
        const engine::Point on = screenOf(*battle->spells.button(id));
        const engine::Point over = screenOfWorld(*battle, 600, 470);
        rt.touch(engine::TouchPhase::began, on.x, on.y);
        rt.touch(engine::TouchPhase::moved, over.x, over.y);
        rt.touch(engine::TouchPhase::ended, over.x, over.y);
    };
    // An invisible hint bar reads as an empty string, so an old text left in the field is not
    // mistaken for a message.
    const auto hint = [&]() -> std::string { return app.hints->shown() ? app.hints->tfHint->text() : ""; };

    // No charge: the empty badge comes back for a moment and the line says so.
    SpellButton& freeze = *battle->spells.button("freeze");
    ASSERT_DOUBLE_EQ(freeze.badge->alpha, 0);
    const double energy = app.login_obj.energy;
    release("freeze");
    EXPECT_TRUE(enemy.cons.empty()) << "nothing frozen";
    EXPECT_EQ(app.login_obj.energy, energy) << "nothing cast";
    EXPECT_DOUBLE_EQ(freeze.badge->alpha, 1);
    EXPECT_EQ(freeze.badgeText->text(), "0");
    EXPECT_EQ(hint(), get_txt(app.language, "spell_no_charges"));
    // 30 frames are 1.25 seconds, time for the badge to show its zero and fade.
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_DOUBLE_EQ(freeze.badge->alpha, 0) << "and fades out again";

    // Cooling down: the ring swells and settles, and the line says so.
    release("strike");
    ASSERT_DOUBLE_EQ(enemy.nano, 30);
    release("strike");
    EXPECT_DOUBLE_EQ(enemy.nano, 30) << "nothing cast";
    SpellButton& strike = *battle->spells.button("strike");
    EXPECT_TRUE(strike.cooldownbg->isVisible);
    EXPECT_GT(strike.cooldownbg->xScale, 1);
    EXPECT_EQ(hint(), get_txt(app.language, "spell_cooling_down"));
    // After half a second the ring has its normal size again, while the line needs the further 2.5
    // seconds below to disappear.
    for (int i = 0; i < 12; ++i) frame();
    EXPECT_DOUBLE_EQ(strike.cooldownbg->xScale, 1);
    for (int i = 0; i < 60; ++i) frame();
    EXPECT_EQ(hint(), "") << "the line goes after a while";
}

// A release that finds nothing to act on keeps its charge, as the rules say, and the line tells
// the player what the spell needs, so a miss does not look like a lost drag.
TEST_F(SpellDragTest, AReleaseThatFindsNothingSaysWhatTheSpellNeeds)
{
    app.hints = std::make_unique<HintBar>(
        rt, nullptr,
        OverlaySettings{
            app.scaleGraphics, app.options_txt_offset, app.fontMain, app.options.options_console, {}});
    auto battle = calmArena();
    holdBothSides(*battle);
    for (int i = 0; i < 24; ++i) frame();
    // The point (600, 500) lies between the hives, so descent and freeze find none there, and of
    // the five spells only plate has something to act on.
    squadAtPoint(*battle, 600, 500, "h1", 50, 1); // an own heavy squad: no upgrade, not a strike target
    const auto hint = [&]() -> std::string { return app.hints->shown() ? app.hints->tfHint->text() : ""; };
    const auto release = [&](const std::string& id, double wx, double wy) {
        const engine::Point on = screenOf(*battle->spells.button(id));
        const engine::Point over = screenOfWorld(*battle, wx, wy);
        rt.touch(engine::TouchPhase::began, on.x, on.y);
        rt.touch(engine::TouchPhase::moved, over.x, over.y);
        rt.touch(engine::TouchPhase::ended, over.x, over.y);
    };
    for (const char* id : {"strike", "plate", "superarmor", "descent", "freeze"}) {
        SCOPED_TRACE(id);
        const bool takesTheOwnSquad = id == std::string("plate");
        release(id, 600, 470);
        EXPECT_EQ(charges(id), takesTheOwnSquad ? 2 : 3) << "a charge only for a cast that did something";
        EXPECT_EQ(hint(),
                  takesTheOwnSquad ? "" : get_txt(app.language, "spell_no_target_" + std::string(id)));
        // Three seconds outlast the 2000 ms that the plate cast puts on the others. Without the
        // wait, superarmor would report its cooldown instead of its missing target.
        for (int i = 0; i < 24 * 3; ++i) frame(); // past the others' cooldown and the line
    }
    for (int i = 0; i < 24 * 7; ++i) frame(); // past every cooldown and the line
    ASSERT_EQ(hint(), "");
    squadAtPoint(*battle, 1400, 500, "l1", 50, 2);
    release("strike", 1400, 470);
    // The earlier miss left the 3 charges whole, so this hit is the first to take one.
    EXPECT_EQ(charges("strike"), 2);
    EXPECT_EQ(hint(), "") << "a cast that hits says nothing";
}

TEST_F(SpellDragTest, RemoveAllStopsTheDragStep)
{
    auto battle = calmArena();
    holdBothSides(*battle); // an ended battle takes no drag
    for (int i = 0; i < 24; ++i) frame();
    const engine::Point on = screenOf(*battle->spells.button("freeze"));
    ASSERT_TRUE(rt.touch(engine::TouchPhase::began, on.x, on.y));
    frame();
    const long long turns = battle->spells.spellsTurn;
    EXPECT_GT(turns, 0);
    // Called in the middle of the drag, with no release before it, so the battle itself has to
    // unhook the step; otherwise the next frame would still count a turn.
    battle->removeAll();
    frame();
    EXPECT_EQ(battle->spells.spellsTurn, turns);
}

TEST_F(SpellsTest, BarHidesWhilePausedAndComesBack)
{
    auto battle = calmArena();
    holdBothSides(*battle); // an ended battle has no pause
    for (int i = 0; i < 24; ++i) frame();
    const double sg = app.scaleGraphics, H = rt.height();
    // Goes through `pause_set` and not the bare flag, as the bar has to be told to move. Its slide
    // then runs on while the battle stands still.
    pause_set(*battle, true);
    for (int i = 0; i < 24; ++i) frame();
    // y grows downwards, so 60 scaled units beyond the height is below the screen, and 22 short of
    // it is the visible place.
    for (const auto& [id, button] : battle->spells.buttons) EXPECT_DOUBLE_EQ(button->y, H + 60 * sg) << id;
    pause_set(*battle, false);
    for (int i = 0; i < 24; ++i) frame();
    for (const auto& [id, button] : battle->spells.buttons) EXPECT_DOUBLE_EQ(button->y, H - 22 * sg) << id;
}

TEST_F(SpellsTest, TheEditorHidesTheBar)
{
    // Set before the map is opened, since the bar is made during loading and has to know the mode
    // by then.
    editor = true;
    auto battle = openLoaded("map80");
    EXPECT_FALSE(battle->spells.spellsmc->isVisible);
    EXPECT_EQ(battle->spells.values.size(), 5u) << "the values are made in the editor too";
}

} // namespace
} // namespace game
