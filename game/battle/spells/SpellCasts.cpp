// What the five spells hit and do: targeting around the aim point, the casts, and the cast with a
// charge and cooldowns.

#include "engine/display/Sprite.h"
#include "game/battle/gfx/BattleLooks.h"
#include "game/battle/hives/Hive.h"
#include "game/battle/screenGame.h"
#include "game/battle/spells/BattleSpells.h"
#include "game/battle/spells/SpellButton.h"
#include "game/battle/squads/SideTypes.h"
#include "game/battle/squads/Squad.h"
#include "game/battle/world/SideFilter.h"
#include "game/shell/App.h"
#include "game/shell/profile/Profile.h"

#include <algorithm>

namespace game {

// A target carries either a squad or a hive, and the other pointer is null; without a squad the
// hive must be set.
double SpellTarget::x() const
{
    return squad ? squad->x : hive->x;
}

double SpellTarget::y() const
{
    return squad ? squad->y : hive->y;
}

namespace {

std::vector<SpellTarget> ofSquads(const std::vector<Squad*>& squads)
{
    std::vector<SpellTarget> out;
    for (Squad* s : squads) out.push_back({s, nullptr});
    return out;
}

// Freeze: owned hives of other sides, then squads of other sides, the farthest from the aim first.
std::vector<SpellTarget> freezeTargets(const screenGame& b, double ax, double ay, int gid, double r2,
                                       std::size_t n)
{
    std::vector<SpellTarget> out;
    for (Hive* hive : b.getNearestHivesInRange(ax, ay, gid, false, r2))
        if (hive->gid != 0) out.push_back({nullptr, hive});
    for (Squad* s : b.getNearestUnitsInRange(ax, ay, gid, false, r2)) out.push_back({s, nullptr});
    // Sorting comes before the cut, so the limit drops the nearest targets: at distances 90, 50
    // and 10 with n = 2, the 10 goes. The stable sort keeps hives ahead of squads at equal
    // distance.
    std::stable_sort(out.begin(), out.end(), [ax, ay](const SpellTarget& a, const SpellTarget& c) {
        return squaredDistance(a.x(), a.y(), ax, ay) > squaredDistance(c.x(), c.y(), ax, ay);
    });
    if (out.size() > n) out.resize(n);
    return out;
}

void strike(screenGame& b, const std::vector<SpellTarget>& targets, double power, int gid)
{
    App& app = b.app();
    const DamageSource source{gid, 0};
    for (const SpellTarget& t : targets) {
        Squad& s = *t.squad;
        const double lift = static_cast<double>(app.random.range(40, 50));
        // The bolt starts above the top edge, at y -10, and ends a random 40 to 50 above the
        // squad's own y.
        b.add_super_lighting_trace({s.x, -10}, {s.x, s.y - lift});
        addOneShotGfx(app, *b.gfxmc, s.x, s.y - 30, "blast_red_" + std::to_string(app.random.range(1, 3)));
        s.takeDamage(power, dmg_type_normal, "exploded", true, &source);
    }
}

// Squads of the casting side's light type (the profile's for the player's side in a campaign
// battle) dropped from the top edge onto each hive; the side's squad limit holds back only
// production.
void descent(screenGame& b, const std::vector<SpellTarget>& targets, double power, int gid)
{
    const std::optional<std::string> light = lightTypeOf(b, gid);
    for (const SpellTarget& t : targets) {
        const std::shared_ptr<BattleNode> hive = b.nodePtr(*t.hive);
        Squad& s = b.addUnit(hive, light, power, gid);
        s.x = t.hive->x + static_cast<double>(b.random.range(-20, 20));
        s.y = 0;
        s.setAct("takeoff");
        s.setTar(hive);
        s.path = {{t.hive->_id, nullptr}};
        s.setDirByTar();
        s.setAct("fly");
        s.place();
    }
}

// Fills up to the squad's cap; a squad already at or above it (merged squads can be) keeps its amount.
void plate(const std::vector<SpellTarget>& targets, double power)
{
    for (const SpellTarget& t : targets) {
        Squad& s = *t.squad;
        // For a cap of 30, 25 plus a power of 10 ends at 30, while 34 stays 34; without the test,
        // min would cut it to 30.
        if (s.nano < s.nanomax) s.nano = std::min(s.nanomax, s.nano + power);
        s.refresh();
        s.blink();
    }
}

void freeze(const std::vector<SpellTarget>& targets, double power)
{
    for (const SpellTarget& t : targets) {
        const Condition frost{power * 100, "freeze"};
        if (t.squad)
            t.squad->addCon(frost);
        else
            t.hive->addCon(frost);
    }
}

int superarmor(const std::vector<SpellTarget>& targets)
{
    // upgradeType returns null for a squad it does not upgrade, and castSpell turns a count of
    // zero into a failed cast.
    int upgraded = 0;
    for (const SpellTarget& t : targets)
        if (t.squad->upgradeType(t.squad->hive, std::nullopt)) ++upgraded;
    return upgraded;
}

} // namespace

std::vector<SpellTarget> getTargetsForCast(screenGame& b, double x, double y, int gid, const std::string& id)
{
    const EffectiveSpell* spell = b.spells.find(id);
    return spell ? getTargetsForCast(b, x, y, gid, *spell) : std::vector<SpellTarget>{};
}

std::vector<SpellTarget> getTargetsForCast(screenGame& b, double x, double y, int gid,
                                           const EffectiveSpell& values)
{
    const std::string& id = values.id;
    const double ax = x, ay = y + kSpellAimBelow;
    const double r2 = values.r * values.r;
    const std::size_t n = static_cast<std::size_t>(std::max(0.0, values.targets));
    if (id == "strike") return ofSquads(b.getNearestUnitsInRange(ax, ay, gid, false, r2, n));
    if (id == "plate" || id == "superarmor")
        return ofSquads(b.getNearestUnitsInRange(ax, ay, gid, true, r2, n));
    if (id == "descent") {
        std::vector<SpellTarget> out;
        for (Hive* hive : b.getNearestHivesInRange(ax, ay, -1, false, r2, n)) out.push_back({nullptr, hive});
        return out;
    }
    if (id == "freeze") return freezeTargets(b, ax, ay, gid, r2, n);
    return {};
}

bool castSpell(screenGame& b, double x, double y, int gid, const std::string& id)
{
    const EffectiveSpell* spell = b.spells.find(id);
    return spell && castSpell(b, x, y, gid, *spell);
}

bool castSpell(screenGame& b, double x, double y, int gid, const EffectiveSpell& spell)
{
    const std::string& id = spell.id;
    const std::vector<SpellTarget> targets = getTargetsForCast(b, x, y, gid, spell);
    // Energy never blocks a cast: it is taken only when the profile has it. The end of the battle
    // saves it with the charges used. Another player's cast costs this profile nothing.
    if (gid == b.player_gid) login_pay_resource(b.app(), "energy", 1);
    if (id == "strike") strike(b, targets, spell.power, gid);
    if (id == "descent") descent(b, targets, spell.power, gid);
    if (id == "plate") plate(targets, spell.power);
    if (id == "freeze") freeze(targets, spell.power);
    if (id == "superarmor") return superarmor(targets) > 0;
    return !targets.empty();
}

bool castCharge(screenGame& b, double x, double y, int gid, const std::string& id)
{
    SpellButton* button = b.spells.button(id);
    if (!button || button->cooldown) return false;
    if (login_obj_get_item_lvl(b.app().login_obj, id + "_charges") <= 0) return false;
    if (!castSpell(b, x, y, gid, id)) return false;
    spendCharge(b, id);
    return true;
}

void spendCharge(screenGame& b, const std::string& id)
{
    SpellButton* button = b.spells.button(id);
    if (!button) return;
    // Saved with the profile at the end of the battle.
    login_obj_remove_item_lvl(b.app().login_obj, id + "_charges");
    for (const auto& [other, each] : b.spells.buttons)
        each->addCooldown(other == id ? kSpellCooldownMs : kOtherSpellsCooldownMs);
    button->refresh();
}

void trySpell(screenGame& b, double x, double y, int gid, const std::string& id)
{
    // spellsTurn is advanced by dragStep, so marks appear on multiples of
    // kSpellPreviewEveryFrames. They come from the same targeting as the cast and show what a
    // release at that point would aim at.
    if (b.spells.spellsTurn % kSpellPreviewEveryFrames != 0) return;
    for (const SpellTarget& t : getTargetsForCast(b, x, y, gid, id))
        addOneShotGfx(b.app(), *b.gfxmc, t.x(), t.y() - 60, "attack_over");
}

} // namespace game
