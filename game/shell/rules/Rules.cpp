/*
 * Builds the rule tables of the game in memory and answers lookups on them by id. The Rules
 * constructor runs one builder per table. Some builders read tables that earlier ones filled, so a
 * row and the names that refer to it must be changed together. The find functions then hand out
 * pointers into those tables, with null for an unknown id, so a caller tests the pointer before
 * use and copies nothing.
 */
#include "game/shell/rules/Rules.h"

namespace game {

namespace {

// Colours in the tables are written as whole numbers n standing for n/255.
Colour rgb(double r, double g, double b)
{
    // The channels are doubles, so the division keeps the fraction: rgb(255, 117, 59) gives 1,
    // about 0.459 and about 0.231.
    return {r / 255, g / 255, b / 255};
}

void buildGidStats(Rules& r)
{
    // The position of a row is its side number, which UnitStats::gid and Domain::cid refer to, so
    // a row can't be moved or inserted without renumbering those. Side 1 gives its colour as ready
    // fractions and so bypasses rgb.
    r.gid_stats = {{
        {rgb(100, 100, 100), 0, 0, std::nullopt},
        {{0, 0.5, 1}, 0, 1, "l1"},
        {rgb(255, 74, 73), 260, 1, "l2"},
        {rgb(0, 111, 255), 200, 1, "l3"},
        {rgb(194, 0, 216), 300, 1, "l4"},
        {rgb(255, 117, 59), 160, 1, "h1"},
        // Sides 6 and 8 turn the green art to a deep blue and a red, away from every other side.
        {rgb(36, 206, 69), 120, 1.4, "h2"},
        {rgb(255, 117, 59), 40, 1, "h3"},
        {rgb(255, 117, 59), 230, 1.4, "h4"},
        {rgb(0, 255, 75), 210, 1.5, "h4"},
    }};
}

// The parent column forms one chain from jungle through toxic, desert, tech, sea, oriental and
// industrial to space, and then doom and alien both hang on space. A parent must be the id of
// another row. The map sorts by id, so the row order here is lost after loading, and emplace keeps
// the first of two rows with the same id.
void buildDomains(Rules& r)
{
    using std::nullopt;
    // clang-format off
    const std::vector<Domain> rows = {
        // id, colour, maps, leader, sister, light, heavy, cid, ai_level, gx, gy, parent, flag
        {"jungle",     rgb(120, 255, 59),  {11, 1},          "h1",    "l1",    "l1", "h1", nullopt, 0,  -1,   0,    nullopt,      nullopt},
        {"toxic",      rgb(125, 255, 125), {6, 14, 22, 5},   "l3",    "h3",    "l3", "h3", 7,       2,  -0.6, -0.8, "jungle",     nullopt},
        {"desert",     rgb(200, 255, 50),  {},               "l1",    "h1",    "l1", "h1", nullopt, 4,  0,    -1,   "toxic",      nullopt},
        {"tech",       rgb(0, 111, 255),   {3, 9},           "l2",    "h2",    "l2", "h2", 3,       6,  0.6,  -0.8, "desert",     nullopt},
        {"sea",        rgb(50, 50, 200),   {},               "h4",    "l4",    "l4", "h4", nullopt, 8,  1,    0,    "tech",       nullopt},
        {"oriental",   rgb(255, 220, 15),  {17, 16, 27, 19}, "h2",    "l2",    "l2", "h2", 5,       10, 0.6,  0.8,  "sea",        nullopt},
        {"industrial", rgb(160, 60, 20),   {},               "h3",    "l3",    "l3", "h3", 8,       12, 0,    1,    "oriental",   nullopt},
        {"space",      rgb(150, 150, 150), {},               "l4",    "h4",    "l4", "h4", nullopt, 14, -0.6, 0.8,  "industrial", nullopt},
        {"doom",       rgb(255, 0, 0),     {},               nullopt, nullopt, "l6", "h6", 3,       20, 0.3,  0,    "space",      "h5"},
        {"alien",      rgb(221, 86, 250),  {},               nullopt, nullopt, "l5", "h5", 2,       20, -0.3, 0,    "space",      "l5"},
    };
    // clang-format on
    for (const Domain& d : rows) r.domains.emplace(d.id, d);
}

// In each row the active skills come before the passive ones, the order in which the two vectors
// are declared in Commander.
void buildCommanders(Rules& r)
{
    // clang-format off
    const std::vector<Commander> rows = {
        // id, itype, active, passive, colour
        {"l1", "light", {{"exp", 10}, {"squad_size", 5}},          {{"exp", 5}, {"loot", 5}},                rgb(203, 176, 232)},
        {"l2", "light", {{"nanoadd", 1}, {"dmg_crit_c", 1}},       {{"dmg_crit_v", 2}, {"starting_nano", 5}}, rgb(255, 101, 41)},
        {"l3", "light", {{"air_speed", 2}, {"dmg", 5}},            {{"nanoadd", 1}, {"squads_max", 1}},       rgb(206, 247, 249)},
        {"l4", "light", {{"penetration", 5}, {"dmg_crit_v", 5}},   {{"dmg_crit_c", 1}, {"dmg_crit_v", 2}},    rgb(255, 145, 185)},
        {"h1", "heavy", {{"barrier_start", 1}, {"armor", 5}},      {{"barrier_max", 1}, {"defense", 10}},     rgb(127, 139, 196)},
        {"h2", "heavy", {{"tesla_reload", 1}, {"barrier_home", 3}}, {{"tesla_dmg", 15}, {"squad_size", 3}},   rgb(245, 227, 179)},
        {"h3", "heavy", {{"dmg", 5}, {"loot", 10}},                {{"armor", 5}, {"barrier_home", 2}},       rgb(164, 225, 232)},
        {"h4", "heavy", {{"armor", 5}, {"barrier_dmg", 1}},        {{"barrier_start", 1}, {"penetration", 3}}, rgb(252, 145, 213)},
    };
    // clang-format on
    for (const Commander& c : rows) {
        r.commanders.emplace(c.id, c);
        // The map iterates in key order, h1 to h4 before l1 to l4; this list keeps the order of
        // the rows above, light commanders first.
        r.commanders_arr.push_back(c.id);
    }
}

void buildUnitTypes(Rules& r)
{
    // Two things depend on this list. A name without a row in unit_stats makes buildGamePrms
    // throw, and the order decides which type wins when several share a side and class.
    r.unit_types = {"l1",         "h1",         "l2",         "h2",          "l3",          "h3",   "l4",
                    "h4",         "l5",         "h5",         "l6",          "h6",          "f5",   "f1",
                    "f2",         "boss1",      "boss3",      "boss_hammer", "boss_spider", "s100", "s150",
                    "cyclope100", "cyclope120", "cyclope140", "cyclope150"};
}

void buildUnitOffsets(Rules& r)
{
    // Types that share an offset are grouped to keep the table short. Each name in unit_types
    // occurs in exactly one group, so a new type needs an entry here as well.
    const std::vector<std::pair<std::vector<std::string>, UnitOffset>> groups = {
        {{"l1", "l2", "l3", "l5", "l6", "f1", "f2", "f5"}, {0, -50}},
        {{"l4"}, {0, -54}},
        {{"h1"}, {0, -68}},
        {{"h2", "h3", "h5"}, {0, -58}},
        {{"h4", "boss3"}, {0, -65}},
        {{"h6"}, {0, -70}},
        {{"boss1"}, {0, -76}},
        {{"boss_hammer"}, {14, -71}},
        {{"boss_spider"}, {36, -94}},
        {{"s100", "cyclope100"}, {0, -60}},
        {{"s150"}, {0, -90}},
        {{"cyclope120"}, {0, -72}},
        {{"cyclope140", "cyclope150"}, {0, -88}},
    };
    // Flattens the groups to one entry per type. Assignment lets a later group replace an earlier
    // one if a name were listed twice.
    for (const auto& [types, offset] : groups)
        for (const std::string& type : types) r.unit_offsets[type] = offset;
}

// Fields that are not parameters keep their defaults from UnitStats: max 60, coloring on, nohp off
// and no eyelaser. Callers change those on the returned value.
UnitStats unit(double speed, double dmg, double armor, int gid, std::string itype,
               std::optional<std::string> upgrade = std::nullopt)
{
    UnitStats s;
    s.speed = speed;
    s.dmg = dmg;
    s.armor = armor;
    s.gid = gid;
    s.itype = std::move(itype);
    s.upgrade = std::move(upgrade);
    return s;
}

// Takes and returns a copy, so it can wrap a call to unit directly inside a table assignment.
UnitStats uncoloured(UnitStats s)
{
    s.coloring = false;
    return s;
}

// The cyclopes share armour 25, side 6 and the heavy class, and differ just in speed and damage.
UnitStats cyclope(double speed, double dmg)
{
    UnitStats s = uncoloured(unit(speed, dmg, 25, 6, "heavy"));
    s.eyelaser = -68;
    return s;
}

void buildUnitStats(Rules& r)
{
    // The loop number serves as both the digit in the name and the side. For i = 2 it makes l2 and
    // h2 for side 2, with l2 upgrading to h2; the heavy type has no further upgrade.
    for (int i = 1; i <= 6; ++i) {
        const std::string digit = std::to_string(i);
        r.unit_stats["l" + digit] = unit(0.09, 1, 0, i, "light", "h" + digit);
        r.unit_stats["h" + digit] = unit(0.05, 2, 50, i, "heavy");
    }
    r.unit_stats["f1"] = uncoloured(unit(0.1, 1.5, 25, 6, "light", "boss3"));
    r.unit_stats["f2"] = uncoloured(unit(0.1, 2, 75, 7, "light"));
    r.unit_stats["f5"] = uncoloured(unit(0.1, 2.5, 25, 8, "light"));
    // The class "epic" gives boss1 a slot of its own on side 5, so it does not displace l5 or h5
    // in game_prms.
    UnitStats boss1 = unit(0.04, 999, 200, 5, "epic");
    boss1.nohp = true;
    r.unit_stats["boss1"] = boss1;
    r.unit_stats["boss3"] = uncoloured(unit(0.05, 2.5, 100, 6, "heavy"));
    r.unit_stats["boss_hammer"] = unit(0.05, 2.5, 300, 6, "heavy");
    r.unit_stats["boss_spider"] = unit(0.05, 2.5, 300, 6, "heavy");
    r.unit_stats["s100"] = unit(0.12, 3, 200, 9, "light", "s150");
    r.unit_stats["s150"] = unit(0.09, 5, 300, 9, "heavy");
    r.unit_stats["cyclope100"] = cyclope(0.08, 1);
    r.unit_stats["cyclope120"] = cyclope(0.07, 1.5);
    r.unit_stats["cyclope140"] = cyclope(0.05, 2.5);
    r.unit_stats["cyclope150"] = cyclope(0.04, 2.5);
}

void buildSpells(Rules& r)
{
    // After the id the numbers are charges, chargesmax, power, targets and range. Freeze therefore
    // starts with 0 charges of at most 1, power 30, 2 targets and range 100.
    r.spells_list = {
        {"strike", 0, 1, 20, 1, 100},  {"plate", 0, 1, 20, 1, 100},  {"superarmor", 0, 1, 20, 1, 100},
        {"descent", 0, 1, 10, 1, 100}, {"freeze", 0, 1, 30, 2, 100},
    };
}

void buildSpellSkills(Rules& r)
{
    // The tag also names the profile counter, so strike_power keeps its points in
    // strike_power_pts, and renaming a tag would cut it off from points already stored. The key in
    // the last column is the attribute raised and can differ from the tag: superarmor_barrier
    // raises "shield".
    r.spells_skills = {
        {"strike_chargesmax", "strike", {{"chargesmax", 1}}},
        {"strike_power", "strike", {{"power", 10}}},
        {"strike_cooldown", "strike", {{"cooldown", 10}}},
        {"strike_targets", "strike", {{"targets", 1}}},
        {"plate_chargesmax", "plate", {{"chargesmax", 1}}},
        {"plate_power", "plate", {{"power", 10}}},
        {"plate_double", "plate", {{"double", 10}}},
        {"plate_targets", "plate", {{"targets", 1}}},
        {"superarmor_chargesmax", "superarmor", {{"chargesmax", 1}}},
        {"superarmor_power", "superarmor", {{"power", 10}}},
        {"superarmor_barrier", "superarmor", {{"shield", 1}}},
        {"superarmor_targets", "superarmor", {{"targets", 1}}},
        {"descent_chargesmax", "descent", {{"chargesmax", 1}}},
        {"descent_power", "descent", {{"power", 10}}},
        {"descent_cooldown", "descent", {{"cooldown", 10}}},
        {"descent_targets", "descent", {{"targets", 1}}},
        {"freeze_chargesmax", "freeze", {{"chargesmax", 1}}},
        {"freeze_slow", "freeze", {{"slow", 10}}},
        {"freeze_range", "freeze", {{"range", 25}}},
        {"freeze_targets", "freeze", {{"targets", 1}}},
    };
}

void buildSpellIndexes(Rules& r)
{
    // Stores positions, not pointers, so strike maps to 0 and freeze to 4. Reordering spells_list
    // after this step would make the lookups return the wrong row.
    for (std::size_t i = 0; i < r.spells_list.size(); ++i) r.spells_indexes[r.spells_list[i].utype] = i;
}

// Each type fills its side's slot of its class; a later type overwrites an earlier one.
void buildGamePrms(Rules& r)
{
    // Side 6 shows the effect of the order: its light slot goes from l6 to f1, and its heavy slot
    // passes from h6 through the bosses and ends as cyclope150. Sides 7 and 8 get just a light
    // slot, so a reader can't count on a heavy entry for each side.
    for (const std::string& type : r.unit_types) {
        const UnitStats& s = r.unit_stats.at(type);
        r.game_prms[s.gid][s.itype] = type;
    }
}

void buildEasings(Rules& r)
{
    r.easing_arr = {"inExpo",    "outExpo",   "inOutExpo", "outInExpo", "inQuad",    "outQuad",
                    "inOutQuad", "outInQuad", "inBack",    "outBack",   "inOutBack", "outInBack"};
}

void buildShops(Rules& r)
{
    // Each row gives what the box contains and then what it costs. Larger boxes pay better: the
    // first gives 10 gold per diamond, the last 50.
    r.shopGoldItems = {
        {"goldLootBox1", {{"gold", 1000}}, {{"diamonds", 100}}},
        {"goldLootBox2", {{"gold", 2500}}, {{"diamonds", 200}}},
        {"goldLootBox3", {{"gold", 5000}}, {{"diamonds", 300}}},
        {"goldLootBox4", {{"gold", 10000}}, {{"diamonds", 500}}},
        {"goldLootBox5", {{"gold", 50000}}, {{"diamonds", 1000}}},
    };
    r.showDiamondsitems = {
        {"diamondsLootBox1", {{"diamonds", 100}}, {{"real", 0.99}}},
        {"diamondsLootBox2", {{"diamonds", 400}}, {{"real", 2.99}}},
        {"diamondsLootBox3", {{"diamonds", 750}}, {{"real", 4.99}}},
        {"diamondsLootBox4", {{"diamonds", 2000}}, {{"real", 9.99}}},
        {"diamondsLootBox5", {{"diamonds", 10000}}, {{"real", 49.99}}},
    };
}

// The key is copied into a string because these maps compare plain std::string keys. Using find
// instead of the index operator keeps a miss from inserting an empty row. The pointer refers to
// the value inside the map and stays valid while that entry exists.
template <class Map> const typename Map::mapped_type* findIn(const Map& map, std::string_view key)
{
    auto it = map.find(std::string(key));
    return it == map.end() ? nullptr : &it->second;
}

} // namespace

// Order matters: game_prms reads unit_types and unit_stats, spells_indexes reads spells_list.
Rules::Rules()
{
    buildGidStats(*this);
    buildDomains(*this);
    buildCommanders(*this);
    buildUnitTypes(*this);
    buildUnitOffsets(*this);
    buildUnitStats(*this);
    buildSpells(*this);
    buildSpellSkills(*this);
    buildSpellIndexes(*this);
    buildGamePrms(*this);
    buildEasings(*this);
    buildShops(*this);
}

const Domain* findDomain(const Rules& rules, std::string_view id)
{
    return findIn(rules.domains, id);
}

const Commander* findCommander(const Rules& rules, std::string_view id)
{
    return findIn(rules.commanders, id);
}

// Goes through the index table to reach the row in the vector. The pointer is into spells_list, so
// growing that list could leave it dangling.
const Spell* findSpell(const Rules& rules, std::string_view id)
{
    const std::size_t* index = findIn(rules.spells_indexes, id);
    return index ? &rules.spells_list.at(*index) : nullptr;
}

const UnitStats* findUnitStats(const Rules& rules, std::string_view type)
{
    return findIn(rules.unit_stats, type);
}

// The new number goes to the end, so the play order of the listed maps is kept and a repeated scan
// changes nothing. With maps {11, 1}, adding 11 leaves the list alone and adding 5 gives {11, 1,
// 5}.
void appendDomainMap(Domain& domain, int n)
{
    for (int m : domain.maps)
        if (m == n) return;
    domain.maps.push_back(n);
}

// An empty result differs from a value of 0: "charges" gives 0 for the rows above, while
// "cooldown", which some upgrades raise, has no base value and gives nothing.
std::optional<double> spellBaseValue(const Spell& spell, std::string_view attribute)
{
    if (attribute == "charges") return spell.charges;
    if (attribute == "chargesmax") return spell.chargesmax;
    if (attribute == "power") return spell.power;
    if (attribute == "targets") return spell.targets;
    if (attribute == "range") return spell.range;
    return std::nullopt;
}

} // namespace game
