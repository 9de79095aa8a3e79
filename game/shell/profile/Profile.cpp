/*
 * Reads and changes the player's counters, resources and map records in the in-memory profile.
 * Resource changes go through one lookup that turns a kind name into a profile field and blinks
 * its counter in the top bar. The plain payment only changes memory, while the saving variants
 * build on it and call saveData after a successful payment. Map records feed the win and star
 * totals, which look maps up through the domain lists of the rules.
 */
#include "game/shell/profile/Profile.h"

#include "engine/Log.h"
#include "game/lib/NumberText.h"
#include "game/shell/App.h"
#include "game/shell/profile/Saves.h"

#include <cmath>
#include <cstdio>

namespace game {

namespace {

// The one mapping from kind names to fields, so a new resource kind needs a branch here. The
// pointer leads into the profile itself, and callers change the stock through it.
double* resourceField(LoginObj& profile, std::string_view kind)
{
    if (kind == "gold") return &profile.gold;
    if (kind == "diamonds") return &profile.diamonds;
    if (kind == "energy") return &profile.energy;
    return nullptr;
}

// The profile field of a resource kind, after blinking its counter; nullptr (logged) for an
// unknown kind.
double* blinkedField(App& app, std::string_view kind, const char* operation)
{
    double* field = resourceField(app.login_obj, kind);
    if (!field) {
        engine::log(std::string(operation) + ": unknown resource " + std::string(kind));
        return nullptr;
    }
    // The blink comes before a payment is checked, so a refused payment blinks too.
    if (app.resourceHooks.blink) app.resourceHooks.blink(std::string(kind));
    return field;
}

} // namespace

long long login_obj_get_item_lvl(const LoginObj& profile, std::string_view name)
{
    // find rather than operator[] keeps a read from adding an empty counter to the profile.
    auto it = profile.items.find(std::string(name));
    return it == profile.items.end() ? 0 : it->second;
}

void login_obj_set_item_lvl(LoginObj& profile, std::string_view name, long long value)
{
    profile.items[std::string(name)] = value;
}

void login_obj_add_item_lvl(LoginObj& profile, std::string_view name)
{
    profile.items[std::string(name)] += 1;
}

bool login_obj_remove_item_lvl(LoginObj& profile, std::string_view name)
{
    long long& value = profile.items[std::string(name)];
    if (value <= 0) return false;
    value -= 1;
    return true;
}

void login_obj_reset(App& app)
{
    app.login_obj = LoginObj{};
    login_obj_set_item_lvl(app.login_obj, "commander_l2", 1);
}

bool login_add_resource(App& app, std::string_view kind, double amount)
{
    double* field = blinkedField(app, kind, "login_add_resource");
    if (!field) return false;
    LoginObj& p = app.login_obj;
    *field += amount;
    // The cap is raised before the clamp, so energy is held to the new cap: 90 plus a gain of 150
    // gives 240, stored as 200. A gold or diamonds gain raises the cap as well.
    p.energymax = 200;
    if (p.energy > p.energymax) p.energy = p.energymax;
    return true;
}

bool login_pay_resource(App& app, std::string_view kind, double amount)
{
    double* field = blinkedField(app, kind, "login_remove_resource");
    if (!field) return false;
    LoginObj& p = app.login_obj;
    // Regeneration counts from the moment energy drops below the cap.
    if (p.energy >= p.energymax) p.energy_date = app.clockSeconds();
    // Written as a negated comparison so that a NaN amount is refused too. Paying the exact stock
    // is allowed and leaves 0.
    if (!(amount <= *field)) return false;
    *field -= amount;
    engine::log("rem: " + std::string(kind) + " " + formatNumber(*field) + " " + formatNumber(amount));
    if (app.resourceHooks.showValue) app.resourceHooks.showValue(std::string(kind), std::floor(*field));
    return true;
}

bool login_remove_resource(App& app, std::string_view kind, double amount)
{
    if (!login_pay_resource(app, kind, amount)) return false;
    saveData(app);
    return true;
}

bool payAndSave(App& app, std::string_view kind, double amount, const std::function<void()>& grant)
{
    if (!login_pay_resource(app, kind, amount)) return false;
    // The grant runs between payment and save, so the saved profile holds both. An empty grant is
    // skipped.
    if (grant) grant();
    saveData(app);
    return true;
}

double storedStars(const nlohmann::json& record)
{
    if (!record.is_object()) return 0;
    auto it = record.find("stars");
    return it != record.end() && it->is_number() ? it->get<double>() : 0;
}

// Only the stars are merged; the other fields come from the new record. With 3 stars stored and a
// new win of 2, the new statistics are kept with 3 stars. A record that isn't an object becomes
// one holding just the stars.
void login_obj_add_map(App& app, const std::string& map_name, nlohmann::json record)
{
    double stars = storedStars(record);
    if (const nlohmann::json* stored = login_obj_get_map(app.login_obj, map_name))
        stars = std::max(stars, storedStars(*stored));
    if (!record.is_object()) record = nlohmann::json::object();
    record["stars"] = stars;
    app.login_obj.maps_stats[map_name] = StoredRecord(std::move(record));
    saveData(app);
}

const nlohmann::json* login_obj_get_map(const LoginObj& profile, std::string_view map_name)
{
    auto it = profile.maps_stats.find(std::string(map_name));
    return it == profile.maps_stats.end() ? nullptr : &it->second.json();
}

namespace {
// A record alone isn't a win: one with 0 stars, or without a numeric star count, doesn't count.
// Map number 11 is looked up as "map11".
bool isWon(const LoginObj& profile, int map_number)
{
    const nlohmann::json* record = login_obj_get_map(profile, "map" + std::to_string(map_number));
    return record && storedStars(*record) > 0;
}
} // namespace

int login_obj_get_wins_by_domain(const App& app, std::string_view domain_id)
{
    const Domain* domain = findDomain(app.rules, domain_id);
    if (!domain) return 0;
    int wins = 0;
    for (int n : domain->maps)
        if (isWon(app.login_obj, n)) ++wins;
    return wins;
}

double login_obj_get_stars_by_domain(const App& app, std::string_view domain_id)
{
    const Domain* domain = findDomain(app.rules, domain_id);
    if (!domain) return 0;
    double stars = 0;
    for (int n : domain->maps)
        if (const nlohmann::json* record = login_obj_get_map(app.login_obj, "map" + std::to_string(n)))
            stars += storedStars(*record);
    return stars;
}

int login_obj_get_wins_total(const App& app)
{
    // Counted domain by domain: a map that two domains list counts in each.
    int wins = 0;
    for (const auto& [id, domain] : app.rules.domains) wins += login_obj_get_wins_by_domain(app, id);
    return wins;
}

} // namespace game
