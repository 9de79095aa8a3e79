#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// Colour channels are fractions 0..1.
struct Colour
{
    double c1 = 0, c2 = 0, c3 = 0;
};

// A side's look: its colour, the hue shift (degrees) and saturation that recolour its hives, units
// and flags, and the flag its hives show (none for the neutral side).
struct GidStats
{
    Colour colour;
    double hue = 0;
    double saturation = 1;
    std::optional<std::string> flag;
};

struct Domain
{
    std::string id;
    Colour colour;
    // Mission map numbers N ("map" + N) in play order; the map scan appends to it.
    std::vector<int> maps;
    std::optional<std::string> leader, sister;
    std::string light, heavy;
    // The side whose hue and saturation the AI's side 2 takes.
    std::optional<int> cid;
    double ai_level = 0;
    // World-map position as fractions of the map's spread around the screen centre.
    double gx = 0, gy = 0;
    // The domain whose maps must all be won before this one opens.
    std::optional<std::string> parent;
    std::optional<std::string> flag;
};

// One skill of a commander: its name and its value per point (or per level for an AI side).
struct Skill
{
    std::string name;
    double value = 0;
};

struct Commander
{
    std::string id;
    std::string itype; // "light" or "heavy": the profile slot the commander fills
    std::vector<Skill> active, passive;
    Colour colour;
};

struct UnitStats
{
    double speed = 0; // world units per millisecond
    double dmg = 0;
    double armor = 0;
    int gid = 0; // the side whose army the type belongs to
    double max = 60;
    std::string itype; // "light", "heavy" or "epic"
    std::optional<std::string> upgrade;
    bool coloring = true; // false: the sprite keeps its own colours
    bool nohp = false;
    std::optional<double> eyelaser;
};

struct UnitOffset
{
    double x = 0, y = 0;
};

struct Spell
{
    std::string utype;
    double charges = 0, chargesmax = 0, power = 0, targets = 0, range = 0;
};

// One spell upgrade; its points live in the profile counter tag + "_pts".
struct SpellSkill
{
    std::string tag;
    std::string tar;
    std::map<std::string, double> add;
};

struct LootBox
{
    std::string tag;
    std::map<std::string, double> loot;
    std::map<std::string, double> cost; // price kind "real" is a money price
};

inline constexpr int dmg_type_normal = 1; // reduced by armour
inline constexpr int dmg_type_true = 2;   // not reduced by armour
inline constexpr int HIVES_MAX_LVL = 4;
inline constexpr double WINDOWS_TOP_H = 22;         // times scaleGraphics
inline constexpr double WINWODS_TOP_FONT_SIZE = 20; // times scaleGraphics
inline constexpr double unit_hp_txt_y = -114;

// The game's rules data. Built once by the constructor; at run time only the domains' `maps`
// (map scan) and the player's rows of `gid_stats` and `game_prms` (battle start) change.
struct Rules
{
    Rules();

    std::array<GidStats, 10> gid_stats;
    std::map<std::string, Domain> domains;
    std::map<std::string, Commander> commanders;
    // The ids of the eight commanders (rows are looked up in `commanders`).
    std::vector<std::string> commanders_arr;
    std::vector<std::string> unit_types;
    std::map<std::string, UnitOffset> unit_offsets;
    std::map<std::string, UnitStats> unit_stats;
    std::vector<Spell> spells_list;
    std::vector<SpellSkill> spells_skills;
    // Spell id to its index in `spells_list`.
    std::map<std::string, std::size_t> spells_indexes;
    // Side number to a map from itype to unit type.
    std::map<int, std::map<std::string, std::string>> game_prms;
    // Names of the engine's easing functions.
    std::vector<std::string> easing_arr;
    std::vector<LootBox> shopGoldItems;
    std::vector<LootBox> showDiamondsitems;
};

// Lookups that give nullptr for an id with no row.
const Domain* findDomain(const Rules& rules, std::string_view id);
const Commander* findCommander(const Rules& rules, std::string_view id);
const Spell* findSpell(const Rules& rules, std::string_view id);
const UnitStats* findUnitStats(const Rules& rules, std::string_view type);

// A spell row's base value by attribute name (charges, chargesmax, power, targets, range);
// nothing for any other name.
std::optional<double> spellBaseValue(const Spell& spell, std::string_view attribute);

// Appends map number n to the domain's missions unless the list already holds it.
void appendDomainMap(Domain& domain, int n);

} // namespace game
