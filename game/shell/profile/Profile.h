#pragma once

#include "game/shell/profile/LoginObj.h"

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace game {

struct App;

// Counters of the profile's `items`.
long long login_obj_get_item_lvl(const LoginObj& profile, std::string_view name);
void login_obj_set_item_lvl(LoginObj& profile, std::string_view name, long long value);
void login_obj_add_item_lvl(LoginObj& profile, std::string_view name);
// True when the counter was above 0 and has been lowered by 1; an absent counter is stored as 0.
bool login_obj_remove_item_lvl(LoginObj& profile, std::string_view name);

// The new-player profile (not saved).
void login_obj_reset(App& app);

// Resources: kind is "gold", "diamonds" or "energy". A gain raises the energy cap to 200 and
// keeps energy within it; nothing is saved. An unknown kind changes nothing and gives false.
bool login_add_resource(App& app, std::string_view kind, double amount);
// Pays when the stock covers the amount; false (nothing paid) otherwise. Paying with energy at or
// above the cap starts the regeneration clock (`energy_date` = now). Nothing is saved: for payments
// whose effects a later save writes with them (a battle's casts, saved at its end).
bool login_pay_resource(App& app, std::string_view kind, double amount);
// login_pay_resource, then a save of the profile when paid.
bool login_remove_resource(App& app, std::string_view kind, double amount);
// A purchase: pays like login_remove_resource, then runs grant and saves once, so that neither the
// payment nor what it bought is lost when the game quits. False (nothing run) when refused.
bool payAndSave(App& app, std::string_view kind, double amount, const std::function<void()>& grant);

// Mission records.
// Stores the record of a won map, keeping the higher of the stored and the new stars, then saves.
void login_obj_add_map(App& app, const std::string& map_name, nlohmann::json record);
// The stored record, or nullptr; valid until the profile changes.
const nlohmann::json* login_obj_get_map(const LoginObj& profile, std::string_view map_name);
int login_obj_get_wins_by_domain(const App& app, std::string_view domain_id);
double login_obj_get_stars_by_domain(const App& app, std::string_view domain_id);
// Distinct campaign maps with a stored record of more than 0 stars.
int login_obj_get_wins_total(const App& app);

// The `stars` of a stored record, 0 when it has none.
double storedStars(const nlohmann::json& record);

} // namespace game
