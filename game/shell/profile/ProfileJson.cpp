/*
 * Converts the profile and the settings between their in-memory structs and JSON. Loading starts
 * from a default struct and takes over each stored value that passes its check, so one bad field
 * doesn't cost the others. Fields it doesn't recognise go into the struct's unknown object, and
 * writing starts from that object and lays the current values over it. The profile check needs the
 * loaded rules, because domain and commander ids are looked up there. The address and cache size
 * checks are also callable on their own.
 */
#include "game/shell/profile/ProfileJson.h"

#include "engine/Log.h"
#include "engine/files/Json.h"
#include "game/shell/rules/Rules.h"
#include "game/shell/startup/CommandLine.h"

#include <array>
#include <cmath>
#include <limits>

namespace game {

using nlohmann::json;

namespace {

// Must name each field that profileFromJson reads. A name left out would also land in unknown: an
// old "heavy" could then come back after the choice was cleared, and "maps_stats" would appear
// twice in the file, since the saver appends it separately.
constexpr std::array<const char*, 17> kKnownFields = {
    "domain",     "light", "heavy",       "gid",         "hue",        "saturate",
    "flag",       "gold",  "diamonds",    "energy",      "energymax",  "energy_date",
    "maps_stats", "items", "option_zoom", "option_lock", "option_sent"};

constexpr double kWholeLimit = 9007199254740992.0; // 2^53: every whole double below is exact

bool isKnown(const std::string& key)
{
    for (const char* field : kKnownFields)
        if (key == field) return true;
    return false;
}

// Whole values are written without a fraction, as the game has always stored them.
json number(double value)
{
    // The checks come before the cast because converting a double outside the integer's range is
    // undefined. 5000.0 is written as 5000, while 0.5 stays a fraction.
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < kWholeLimit)
        return static_cast<long long>(value);
    return value;
}

void logRepair(const std::string& field)
{
    engine::log("loadData: save04.json field " + field + " missing or invalid, new-player value used");
}

// A whole number stored as an integer or as a whole double.
std::optional<long long> wholeNumber(const json& value)
{
    if (value.is_number_integer()) {
        // An unsigned value above the signed maximum would turn into a wrong number in the
        // conversion below, so it is refused first.
        if (value.is_number_unsigned() &&
            value.get<unsigned long long>() >
                static_cast<unsigned long long>(std::numeric_limits<long long>::max()))
            return std::nullopt;
        return value.get<long long>();
    }
    // Accepts 3.0 as 3 and refuses 2.5, as well as anything from 2^53 up in size, where a double
    // can no longer tell neighbouring whole numbers apart.
    if (value.is_number_float()) {
        const double d = value.get<double>();
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < kWholeLimit)
            return static_cast<long long>(d);
    }
    return std::nullopt;
}

// Readers: the stored value when present and of the right kind; otherwise the field keeps its
// new-player value and a present but unusable value is logged (and so is a missing one when
// `required`).
class Reader
{
public:
    // Keeps a reference, so the stored JSON must outlive the reader.
    explicit Reader(const json& stored) : stored_(stored) {}

    const json* find(const char* field) const
    {
        auto it = stored_.find(field);
        return it == stored_.end() ? nullptr : &*it;
    }

    void number(const char* field, double& out) const
    {
        const json* v = find(field);
        if (v && v->is_number() && std::isfinite(v->get<double>()))
            out = v->get<double>();
        else
            logRepair(field);
    }

    void boolean(const char* field, bool& out) const
    {
        const json* v = find(field);
        // A missing option is normal and keeps its default silently; only a value of the wrong
        // type is logged.
        if (!v) return;
        if (v->is_boolean())
            out = v->get<bool>();
        else
            logRepair(field);
    }

    // The caller's check decides whether the text is usable, for example whether a domain id
    // exists in the rules. It runs before out is touched, so a rejected text leaves the default in
    // place.
    template <class Valid> void text(const char* field, std::string& out, Valid valid) const
    {
        const json* v = find(field);
        if (v && v->is_string() && valid(v->get<std::string>()))
            out = v->get<std::string>();
        else
            logRepair(field);
    }

private:
    const json& stored_;
};

// An id that the rules don't know fails in the same way as a commander of the other type.
bool isCommanderOfType(const Rules& rules, const std::string& id, const char* itype)
{
    const Commander* c = findCommander(rules, id);
    return c && c->itype == itype;
}

constexpr std::size_t kMaxFlagIdLength = 64;

// Flag ids become file names: only [a-z0-9._], never "..", and as short as a file name.
bool isSafeFlagId(const std::string& id)
{
    if (id.empty() || id.size() > kMaxFlagIdLength || id.find("..") != std::string::npos) return false;
    for (char ch : id)
        if (!((ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '.' || ch == '_')) return false;
    return true;
}

void readHeavy(const Reader& in, const Rules& rules, LoginObj& p)
{
    const json* v = in.find("heavy");
    // Having no heavy commander is a valid state, written by leaving the field out, so absent and
    // null pass without a log line.
    if (!v || v->is_null()) return;
    if (v->is_string() && isCommanderOfType(rules, v->get<std::string>(), "heavy"))
        p.heavy = v->get<std::string>();
    else
        engine::log("loadData: save04.json field heavy is not a heavy commander, none chosen");
}

void readGid(const Reader& in, LoginObj& p)
{
    const json* v = in.find("gid");
    const std::optional<long long> gid = v ? wholeNumber(*v) : std::nullopt;
    // The range is checked on the long long, before narrowing to int, so a huge stored number
    // can't wrap into 1..9.
    if (gid && *gid >= 1 && *gid <= 9)
        p.gid = static_cast<int>(*gid);
    else
        logRepair("gid");
}

void readEnergyDate(const Reader& in, LoginObj& p)
{
    const json* v = in.find("energy_date");
    if (!v || v->is_null()) return;
    if (v->is_number() && std::isfinite(v->get<double>()))
        p.energy_date = v->get<double>();
    else
        engine::log("loadData: save04.json field energy_date is not a number, dropped");
}

void readItems(const Reader& in, LoginObj& p)
{
    const json* v = in.find("items");
    if (!v || !v->is_object()) {
        logRepair("items");
        return;
    }
    // The defaults are cleared only once a usable object is found; otherwise the new player's
    // commander_l2 counter would be added to a stored profile that lacks it. An empty stored
    // object therefore gives a profile without counters, all reading 0.
    p.items.clear();
    for (const auto& [name, value] : v->items()) {
        if (const std::optional<long long> n = wholeNumber(value))
            p.items[name] = *n;
        else
            engine::log("loadData: save04.json counter " + engine::logValue(name) +
                        " is not a whole number, dropped");
    }
}

void readMapsStats(const Reader& in, LoginObj& p)
{
    const json* v = in.find("maps_stats");
    if (!v || !v->is_object()) {
        logRepair("maps_stats");
        return;
    }
    for (const auto& [name, record] : v->items()) {
        // A bad record is dropped alone and the rest are kept. The map needs no clearing first, as
        // a default profile has no records.
        if (record.is_object())
            p.maps_stats[name] = record;
        else
            engine::log("loadData: save04.json record " + engine::logValue(name) +
                        " is not a record, dropped");
    }
}

} // namespace

json profileFieldsToJson(const LoginObj& p)
{
    // The unknown fields go in first so that the profile's own values win when a name occurs in
    // both.
    json out = p.unknown.is_object() ? p.unknown : json::object();
    out["domain"] = p.domain;
    out["light"] = p.light;
    // An unset optional is left out rather than written as null; reading takes its absence as
    // unset.
    if (p.heavy) out["heavy"] = *p.heavy;
    out["gid"] = p.gid;
    out["hue"] = number(p.hue);
    out["saturate"] = number(p.saturate);
    out["flag"] = p.flag;
    out["gold"] = number(p.gold);
    out["diamonds"] = number(p.diamonds);
    out["energy"] = number(p.energy);
    out["energymax"] = number(p.energymax);
    if (p.energy_date) out["energy_date"] = number(*p.energy_date);
    json items = json::object();
    for (const auto& [name, value] : p.items) items[name] = value;
    out["items"] = std::move(items);
    out["option_zoom"] = p.option_zoom;
    out["option_lock"] = p.option_lock;
    out["option_sent"] = p.option_sent;
    return out;
}

LoginObj profileFromJson(const json& stored, const Rules& rules)
{
    LoginObj p;
    if (!stored.is_object()) return p;
    const Reader in(stored);
    in.text("domain", p.domain, [&](const std::string& id) { return findDomain(rules, id) != nullptr; });
    in.text("light", p.light, [&](const std::string& id) { return isCommanderOfType(rules, id, "light"); });
    readHeavy(in, rules, p);
    readGid(in, p);
    in.number("hue", p.hue);
    in.number("saturate", p.saturate);
    in.text("flag", p.flag, isSafeFlagId);
    in.number("gold", p.gold);
    in.number("diamonds", p.diamonds);
    in.number("energy", p.energy);
    in.number("energymax", p.energymax);
    readEnergyDate(in, p);
    readMapsStats(in, p);
    readItems(in, p);
    in.boolean("option_zoom", p.option_zoom);
    in.boolean("option_lock", p.option_lock);
    in.boolean("option_sent", p.option_sent);
    // Runs over the stored keys rather than the known ones, so a field added by another version
    // survives a load and save.
    for (const auto& [key, value] : stored.items())
        if (!isKnown(key)) p.unknown[key] = value;
    return p;
}

json settingsToJson(const SettingsObj& settings)
{
    // A rejected value waits in unknown and is written back until its setting holds a value: a
    // stored scale of 99 stays there, but is replaced as soon as settings.scale is set.
    json out = settings.unknown.is_object() ? settings.unknown : json::object();
    if (settings.scale) out["scale"] = number(*settings.scale);
    if (settings.asset_url) out["asset_url"] = *settings.asset_url;
    if (settings.tint_cache_mb) out["tint_cache_mb"] = number(*settings.tint_cache_mb);
    if (settings.community_url) out["community_url"] = *settings.community_url;
    if (settings.relay) out["relay"] = *settings.relay;
    if (settings.input_delay) out["input_delay"] = *settings.input_delay;
    return out;
}

std::optional<std::string> webAddress(std::string_view text)
{
    for (const std::string_view scheme : {"http://", "https://"}) {
        // The scheme must match in lower case, and a bare scheme with nothing after it is refused.
        if (text.substr(0, scheme.size()) != scheme || text.size() == scheme.size()) continue;
        // The cast to unsigned matters: where char is signed, bytes from 0x80 up would be negative
        // and be refused as control characters.
        for (const char c : text)
            if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return std::nullopt;
        return std::string(text);
    }
    return std::nullopt;
}

std::optional<std::string> assetBaseAddress(std::string_view text)
{
    std::optional<std::string> url = webAddress(text);
    // webAddress returns no empty text, so back() is valid here. The slash lets file names be
    // appended directly.
    if (url && url->back() != '/') *url += '/';
    return url;
}

bool isTintCacheMegabytes(double mb)
{
    return std::isfinite(mb) && mb >= 0 && mb <= kMaxTintCacheMb;
}

// Each usable value is stored and ends its turn with continue. Whatever reaches the end of the
// loop body, unknown or unusable, is kept in unknown, so a new setting needs its own branch with a
// continue, plus its name in the logging condition below.
SettingsObj settingsFromJson(const json& stored)
{
    SettingsObj s;
    if (!stored.is_object()) return s;
    for (const auto& [key, value] : stored.items()) {
        // A value that isn't a number becomes NaN, which fails each range test below, so those
        // tests need no type check of their own.
        const double n = value.is_number() ? value.get<double>() : std::nan("");
        if (key == "scale" && std::isfinite(n) && n >= 0.5 && n <= 8) {
            s.scale = n;
            continue;
        }
        if (key == "asset_url" && value.is_string()) {
            // The assignment doubles as the test: a refused address leaves asset_url empty and
            // falls through to be kept as unknown.
            if ((s.asset_url = assetBaseAddress(value.get<std::string>()))) continue;
        }
        if (key == "tint_cache_mb" && isTintCacheMegabytes(n)) {
            s.tint_cache_mb = n;
            continue;
        }
        if (key == "community_url" && value.is_string()) {
            if ((s.community_url = webAddress(value.get<std::string>()))) continue;
        }
        if (key == "relay" && value.is_string()) {
            std::string host;
            std::uint16_t port = 0;
            if (parseHostPort(value.get<std::string>(), host, port)) {
                s.relay = value.get<std::string>();
                continue;
            }
        }
        // Only a JSON integer is taken, so 3.0 is refused where 3 is accepted. The range test on n
        // precedes get<int>, which keeps the conversion within int.
        if (key == "input_delay" && value.is_number_integer() && n >= 2 && n <= 24) {
            s.input_delay = value.get<int>();
            continue;
        }
        // A value this version cannot use is not used, but it stays in the file.
        if (key == "scale" || key == "asset_url" || key == "tint_cache_mb" || key == "community_url" ||
            key == "relay" || key == "input_delay")
            engine::log("loadData: settings.json " + key + " " + engine::jsonSnippet(value) +
                        " cannot be used, ignored");
        s.unknown[key] = value;
    }
    return s;
}

} // namespace game
