/*
 * Works out what a battle pays and what is remembered of it. payRewards rolls the amounts, books
 * them in the profile and returns them for display, with drawSpells adding charges on the way.
 * Resources are booked through EndRewards::lines, so what is paid and what that list reports
 * cannot differ. battleStars and battleRecord only read the statistics, and drawCommanderLook
 * rolls a look without changing the profile's items.
 */
#include "game/battle/end/EndRewards.h"

#include "game/lib/ombrelLang.h"
#include "game/shell/App.h"
#include "game/shell/profile/Profile.h"
#include "game/shell/rules/Progression.h"

namespace game {

namespace {

nlohmann::json perSide(const std::array<double, 4>& counter)
{
    nlohmann::json out = nlohmann::json::object();
    // JSON object keys are strings, so side 1 becomes "1". All four sides are written, including
    // those with a value of zero; sideMap below writes just the sides its map contains.
    for (int side = 1; side <= 4; ++side) out[std::to_string(side)] = BattleStats::of(counter, side);
    return out;
}

nlohmann::json sideMap(const std::map<int, double>& values)
{
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [side, value] : values) out[std::to_string(side)] = value;
    return out;
}

} // namespace

std::vector<std::pair<std::string, double>> EndRewards::lines() const
{
    std::vector<std::pair<std::string, double>> out;
    for (const auto& [kind, amount] :
         {std::pair<std::string, double>{"gold", gold}, {"diamonds", diamonds}, {"energy", energy}})
        if (amount > 0) out.emplace_back(kind, amount);
    return out;
}

void drawSpells(App& app, int draws, EndRewards& into)
{
    const std::vector<Spell>& spells = app.rules.spells_list;
    // An empty list has no valid index to roll, so it must be caught before the range call below.
    if (spells.empty()) return;
    for (int draw = 1; draw <= draws; ++draw) {
        const Spell& spell =
            spells[static_cast<std::size_t>(app.random.range(0, static_cast<long long>(spells.size()) - 1))];
        // The name is listed before the cap is checked: a spell whose charges are full still
        // appears among the draws, but its level stays the same.
        into.spellDraws.push_back(get_txt(app.language, spell.utype));
        const std::string charges = spell.utype + "_charges";
        // The cap counts bought upgrades too, so a bought cap is filled like the armory fills it.
        if (static_cast<double>(login_obj_get_item_lvl(app.login_obj, charges)) <
            get_spell_attr(app, spell.utype, "chargesmax"))
            login_obj_add_item_lvl(app.login_obj, charges);
        // A roll above 0.6 ends the drawing early, so draws is an upper limit and not a promised
        // number.
        if (app.random.next() > 0.6) break;
    }
}

EndRewards payRewards(App& app, bool win, const std::optional<std::string>& domain,
                      const std::string& map_name)
{
    EndRewards paid;
    // Energy is rolled after a win and a loss alike, from 0 to 2; gold, the diamond and the spell
    // draws need a win.
    paid.energy = static_cast<double>(app.random.range(0, 2));
    int draws = 0;
    if (win) {
        paid.gold += get_mish_loot(app, domain.value_or(""), map_name);
        paid.diamonds += 1;
        draws = static_cast<int>(app.random.range(1, 2));
    }
    drawSpells(app, draws, paid);
    for (const auto& [kind, amount] : paid.lines()) login_add_resource(app, kind, amount);
    return paid;
}

int battleStars(const BattleStats& stats)
{
    // One star for the win itself, one for losing no squad and one for losing no hive: a win with
    // two squads and no hive lost gives 1 + 0 + 1 = 2. The function does not check for a win, so
    // the caller must.
    return 1 + (stats.squads_lost < 1 ? 1 : 0) + (stats.hives_lost < 1 ? 1 : 0);
}

nlohmann::json battleRecord(const BattleStats& s)
{
    nlohmann::json record = {{"timer", s.timer},
                             {"squads_kills", s.squads_kills},
                             {"squads_lost", s.squads_lost},
                             {"units_kills", s.units_kills},
                             {"units_lost", s.units_lost},
                             {"hives_taken", s.hives_taken},
                             {"hives_lost", s.hives_lost},
                             {"killed", perSide(s.killed)},
                             {"lost", perSide(s.lost)},
                             {"squads", perSide(s.squads)},
                             {"population", perSide(s.population)}};
    // Unset values leave their key out altogether, so a reader of the record must expect win,
    // stars and ended to be absent.
    if (s.win) record["win"] = *s.win;
    if (s.stars) record["stars"] = *s.stars;
    if (s.ended) record["ended"] = *s.ended;
    for (std::size_t i = 0; i < s.snapshots.size(); ++i) {
        const BattleSnapshot& snap = s.snapshots[i];
        // Snapshots sit beside the named fields under their number counted from 1, so the first is
        // "1". Being plain numbers, these keys cannot collide with the names above.
        record[std::to_string(i + 1)] = {
            {"nanos", sideMap(snap.nanos)}, {"hives", sideMap(snap.hives)}, {"items", sideMap(snap.items)}};
    }
    return record;
}

std::optional<CommanderLook> drawCommanderLook(App& app)
{
    std::vector<std::string> owned;
    for (const std::string& id : app.rules.commanders_arr)
        if (login_obj_get_item_lvl(app.login_obj, "commander_" + id) >= 1) owned.push_back(id);
    // Returning here also keeps the roll below from getting a range that ends at -1.
    if (owned.empty()) return std::nullopt;
    CommanderLook look;
    look.id = owned[static_cast<std::size_t>(app.random.range(0, static_cast<long long>(owned.size()) - 1))];
    // The hue moves in steps of 15 from 15 to 360: a roll of 7 gives 105.
    look.hue = 15 * static_cast<double>(app.random.range(1, 24));
    look.saturation = static_cast<double>(app.random.range(0, 20));
    return look;
}

} // namespace game
