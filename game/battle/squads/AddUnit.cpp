// Making squads: the random type draw, the fields from the type's row and the side's skills, the
// body from the art registry, and ghosts passing to another squad.

#include "engine/Log.h"
#include "engine/display/Circle.h"
#include "engine/display/Sprite.h"
#include "engine/files/AtomicFile.h"
#include "game/battle/gfx/BattleLooks.h"
#include "game/battle/hives/Hive.h"
#include "game/battle/screenGame.h"
#include "game/battle/squads/SideTypes.h"
#include "game/battle/squads/Squad.h"
#include "game/lib/NumberText.h"
#include "game/lib/ombrelArt.h"
#include "game/shell/App.h"

#include <nlohmann/json.hpp>

namespace game {

namespace {

// A heavy hive takes every class but light, and any other node every class but heavy; a type that
// is neither, such as "epic", fits both. Types with `nohp` are never drawn.
bool fitsNode(const UnitStats& row, const BattleNode& node)
{
    if (row.nohp) return false;
    const Hive* hive = screenGame::asHive(const_cast<BattleNode*>(&node));
    if (hive && hive->htype == "heavy") return row.itype != "light";
    return row.itype != "heavy";
}

// A random entry of `unit_types` that fits the node; none when no type can.
std::optional<std::string> drawType(const Rules& rules, engine::Random& random, const BattleNode& node)
{
    // This pass makes sure that at least one entry fits; the loop below has no other way to end.
    bool any = false;
    for (const std::string& type : rules.unit_types) {
        const UnitStats* row = findUnitStats(rules, type);
        any = any || (row && fitsNode(*row, node));
    }
    if (!any || rules.unit_types.empty()) return std::nullopt;
    for (;;) {
        // Misfits are drawn again, so each fitting entry has the same chance and a type listed
        // twice has a double one. The number of random values used up therefore varies from call
        // to call.
        const auto i = random.range(0, static_cast<long long>(rules.unit_types.size()) - 1);
        const std::string& type = rules.unit_types[static_cast<std::size_t>(i)];
        const UnitStats* row = findUnitStats(rules, type);
        if (row && fitsNode(*row, node)) return type;
    }
}

void noteTypeSeen(App& app, const std::string& type)
{
    // insert reports false for a type already in the set, so the file is rewritten only when a new
    // type turns up, and not at all without the cheats option.
    if (!app.options.options_cheats || !app.unitTypesSeen.insert(type).second) return;
    const nlohmann::json ids(app.unitTypesSeen); // a sorted set
    const auto file = app.documentsDir / "utextures.txt";
    if (std::string why; !engine::writeFileAtomic(file, ids.dump(), &why))
        engine::log("Saving(" + file.string() + "): fail! " + why);
}

} // namespace

std::shared_ptr<BattleNode> screenGame::nodePtr(const BattleNode& n) const
{
    auto it = nodeMap.find(n._id);
    if (it != nodeMap.end() && it->second.get() == &n) return it->second;
    for (const auto& listed : nodes)
        if (listed.get() == &n) return listed;
    return nullptr;
}

// Builds the squad in a fixed order: node, type, side, fields, then body and text, and last its
// place in `units`. Bad input is logged and replaced, so a squad always comes back; `units` shares
// its ownership, which keeps the reference good while it is listed there.
Squad& screenGame::addUnit(const std::shared_ptr<BattleNode>& at, const std::optional<std::string>& utype,
                           std::optional<double> nano, int gid)
{
    const Rules& rules = app_.rules;
    std::shared_ptr<BattleNode> node = at;
    if (!node) {
        engine::log("addUnit: no node, the squad stands at the world's corner");
        node = std::make_shared<BattleNode>();
    }
    auto squad = std::make_shared<Squad>();
    Squad& s = *squad;
    makeActiveObj(*this, s);
    s.view = std::make_shared<SquadView>();
    s.view->squad = squad;
    squadsLayer->insert(s.view);
    s.x = node->x;
    s.y = node->y;
    s.hive = node;

    std::optional<std::string> type = utype;
    if (type && !findUnitStats(rules, *type)) {
        engine::log("addUnit: unknown unit type " + *type + ", drawing one");
        type.reset();
    }
    // The type falls back in steps: the one asked for if it has a row, a random one that fits the
    // node, the first of `unit_types`, and "l1" when that list is empty.
    if (!type) type = drawType(app_.rules, random, *node);
    if (!type) type = rules.unit_types.empty() ? std::string("l1") : rules.unit_types.front();
    noteTypeSeen(app_, *type);
    // Static because `row` may refer to it for the rest of the call; a type without a row gets the
    // default stats.
    static const UnitStats kNoRow{};
    const UnitStats* found = findUnitStats(rules, *type);
    const UnitStats& row = found ? *found : kNoRow;

    const Hive* hive = asHive(node.get());
    // Only a missing amount is replaced, by the hive's `nanoadd` or by 10 at a plain node; a given
    // 0 stays 0.
    s.nano = nano.value_or(hive ? hive->nanoadd : 10);
    // Has to come before the skills and `game_players` are read, as the side serves as an index
    // there.
    if (!isBattleSide(gid)) {
        engine::log("addUnit: side " + std::to_string(gid) + " out of 0..8, using the type's side");
        gid = isBattleSide(row.gid) ? row.gid : 0;
    }
    s.gid = gid;
    s.utype = *type;
    s.itype = row.itype;
    s.nohp = row.nohp;
    // Other classes leave the name empty, which `skill` turns into 0.
    const std::string classSize = s.itype == "light"   ? "extra_squad_size_light"
                                  : s.itype == "heavy" ? "extra_squad_size_heavy"
                                                       : "";
    const std::string classDmg = s.itype == "light" ? "dmg_light" : s.itype == "heavy" ? "dmg_heavy" : "";
    const auto skill = [&](const std::string& name) { return name.empty() ? 0.0 : getSkill(gid, name); };
    s.nanomax = row.max + skill(classSize) + skill("squad_size");
    s.speed = row.speed;
    // Damage skills are hundredths added to the row's value, not multiplied: a row of 1 with "dmg"
    // 20 and "dmg_light" 10 gives a light squad 1 + 0.2 + 0.1 = 1.3. Armor and squad size skills
    // are added whole.
    s.dmg = row.dmg + skill("dmg") / 100 + skill(classDmg) / 100;
    s.armor = row.armor + skill("armor");
    s.defense = skill("defense");
    s.dmg_crit_c = skill("dmg_crit_c");
    s.dmg_crit_v = 150 + skill("dmg_crit_v");
    s.penetration = skill("penetration");
    s.eyelaser = row.eyelaser;

    GamePlayer& side = game_players[static_cast<std::size_t>(gid)];
    // Side, type and the side's running number, as in "2xl1x7". The counter then moves on, so the
    // side's next squad gets a different id.
    s._id = std::to_string(gid) + "x" + s.utype + "x" + formatNumber(side.uuid);
    side.uuid += 1;

    auto shadow = s.view->add<engine::Circle>(10);
    shadow->yScale = 0.3;
    shadow->setFillColor(0, 0, 0, 1);
    shadow->alpha = 0.2;
    s.shadow = shadow;
    s.sheet = unitBodySheet(app_.game_art, s.utype, s.itype);
    // Without `coloring` the tint stays empty and the sheet is passed on with no side colours.
    std::optional<Tint> tint;
    if (row.coloring) {
        const GidStats& colours = colourRow(gid);
        tint = Tint{colours.hue, colours.saturation};
    }
    s.body = addGfxEx(app_, *s.view, 0, 0, s.sheet, 1, tint);
    // The ends of its animations change the squad's act: the frame loop advances it by battle time.
    app_.sprites.untrack(s.body.get());
    if (!s.nohp) {
        s.hpText = makeOutlinedText("", 14, 1);
        s.hpText->y = unit_hp_txt_y;
        s.view->insert(s.hpText);
    }
    // Comes after the body and the text are made, so the first refresh and act have them to work
    // on; a `nohp` squad still has no text here.
    s.refresh();
    s.setAct("idle");
    // Squads right of the middle are mirrored; one exactly on it is not.
    s.setScaleX(s.x > kWorldWidth / 2 ? -1 : 1);
    s.place();

    units.push_back(squad);
    // Called once the squad is in `units`, so that it is there to be counted.
    updateLimits();
    return s;
}

// No squad is added to the battle by hand here: an existing one is picked and passed through
// upgradeType. With `same` the pick is among the squads of `gid`, otherwise among those of all
// other sides.
Squad* screenGame::addGhost(double, double, const std::optional<std::string>& utype, int gid, bool same,
                            const Squad* source)
{
    Squad* picked = nullptr;
    // Moving squads are looked at only when no idle one qualifies. Within a group the largest
    // `nano` wins, and a tie keeps the squad listed first.
    for (const char* wanted : {"idle", "moving"}) {
        for (const auto& squad : units) {
            if (squad->dead || (squad->gid == gid) != same || squad->act != wanted) continue;
            if (!picked || squad->nano > picked->nano) picked = squad.get();
        }
        if (picked) break;
    }
    const GamePlayer& player = game_players[static_cast<std::size_t>(player_gid)];
    const std::string face = player.light.value_or(app_.login_obj.light);
    const auto radio = [&](const char* key) {
        const std::string text = hooks.get_txt ? hooks.get_txt(key) : key;
        if (hooks.commanderRadioIn) hooks.commanderRadioIn(text, face, 2000);
    };
    if (!picked) {
        radio("virus_contained");
        return nullptr;
    }
    // Worked out before upgradeType runs; from there on the code uses only the squad it returns.
    const engine::Point from =
        source ? engine::Point{source->x, source->y} : engine::Point{picked->x, picked->y - 50};
    Squad* made = picked->upgradeType(picked->hive, utype);
    // When the upgrade yields nothing, no trace is drawn and no radio message is sent.
    if (!made) return nullptr;
    made->setAct("special");
    made->ghost = true;
    add_super_lighting_trace(from, {made->x, made->y});
    radio("virus_spread");
    return made;
}

} // namespace game
