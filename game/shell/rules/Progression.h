#pragma once

#include <map>
#include <string>
#include <string_view>

namespace game {

struct App;
struct Rules;

// Skill name to total; a skill no commander contributed to is absent (reads as 0).
using Skills = std::map<std::string, double>;

// Cumulative experience a commander of level L needs to level up.
double xp_get_max(double level);
// Gold for a won mission of the domain (the map name is not used). An unknown domain pays as
// AI level 0.
double get_mish_loot(const App& app, std::string_view domain_id, std::string_view map_name = {});
// Experience per chosen commander for a won mission (the map name is not used).
double get_mish_exp(const App& app, std::string_view domain_id, std::string_view map_name = {});
// Commanders waiting for attention: enough experience for the next level, and level 5 or more
// with the first scene unseen while that scene can be watched (each reason counts once).
int commanders_ready_to_levelup(const App& app);
// Skill totals of the player (is_ai false) or of an AI side of the given level.
Skills commanders_calc_skills(const App& app, bool is_ai, double level = 0);
// Adds value x factor of each active, then each passive, skill of the commander.
void commanders_skills_add(const Rules& rules, Skills& skills, std::string_view commander_id, double factor);
// A spell attribute with the profile's bonus counter and bought upgrades; 0 for an unknown spell.
double get_spell_attr(const App& app, std::string_view spell_id, std::string_view attribute);

// A total, 0 when absent.
double skillOf(const Skills& skills, const std::string& name);

} // namespace game
