/*
 * Carries the start of an online battle through room properties, so that each game builds it from
 * the same values. For writing, nextSetupProperty is asked again and again and yields first a
 * seed, then the text of one missing side per call, until it returns none. For reading,
 * sideOfSetupKey and parseSideSetup turn a key and its text back into a side and a checked
 * SideSetup, and applyRoomSetup copies what app.online.room holds into the battle and the app's
 * colour rows. Defaults come from a separate constant Rules object, because app.rules is itself
 * overwritten when a battle is set up.
 */
#include "game/online/RoomSetup.h"

#include "engine/Log.h"
#include "game/battle/screenGame.h"
#include "game/shell/App.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace game {

namespace {

constexpr int kFirstSide = 1, kLastSide = 8;
// Limit of a skill value in both directions: -1000 and 1000 pass, 1000.5 does not.
constexpr double kMaxSkill = 1000;
// The battle's seed when the room gives none: the same on every game, so they still agree.
constexpr std::int64_t kFallbackSeed = 1;

void say(const std::string& line)
{
    engine::log("online battle: " + line);
}

bool isKnownType(const Rules& rules, const nlohmann::json& value)
{
    // The type test must come first: get<std::string>() throws on a JSON value that is not a
    // string.
    return value.is_string() && findUnitStats(rules, value.get<std::string>());
}

bool inRange(const nlohmann::json& value, double lo, double hi)
{
    // Both ends count as inside. A null value, which is what parseSideSetup passes for a missing
    // key, fails is_number().
    return value.is_number() && std::isfinite(value.get<double>()) && value.get<double>() >= lo &&
           value.get<double>() <= hi;
}

// Skill names are short words of lower-case letters, digits and underscores.
bool isSkillName(const std::string& name)
{
    // all_of is true for an empty string, hence the separate test for it.
    return !name.empty() && name.size() <= 32 && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// The rules as built, before any battle recoloured a row.
const Rules& builtRules()
{
    // Built on the first call and const, so the colours applyRoomSetup writes to app.rules do not
    // reach it.
    static const Rules rules;
    return rules;
}

} // namespace

std::string sideSetupKey(int side)
{
    return "side" + std::to_string(side);
}

std::optional<int> sideOfSetupKey(const std::string& key)
{
    // Comparing with the generated keys accepts the exact spelling alone: "side3" gives 3, while
    // "side03", "side9" and "side3x" give none.
    for (int side = kFirstSide; side <= kLastSide; ++side)
        if (key == sideSetupKey(side)) return side;
    return std::nullopt;
}

std::string sideSetupText(const SideSetup& setup)
{
    nlohmann::json j = {{"hue", setup.hue}, {"saturation", setup.saturation}, {"skills", setup.skills}};
    // An unset type is left out instead of written as null, which parseSideSetup would reject as
    // not a unit type.
    if (setup.light) j["light"] = *setup.light;
    if (setup.heavy) j["heavy"] = *setup.heavy;
    return j.dump();
}

std::optional<SideSetup> parseSideSetup(const std::string& text, const Rules& rules, std::string* why)
{
    const auto fail = [why](const std::string& reason) -> std::optional<SideSetup> {
        if (why) *why = reason;
        return std::nullopt;
    };
    // With exceptions turned off, broken text gives a discarded value, which the object test below
    // turns into a normal refusal.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) return fail("not a JSON object");
    SideSetup setup;
    for (const char* key : {"light", "heavy"}) {
        if (!j.contains(key)) continue;
        if (!isKnownType(rules, j[key])) return fail(std::string(key) + " is not a unit type");
        (std::string(key) == "light" ? setup.light : setup.heavy) = j[key].get<std::string>();
    }
    // The null default makes hue and saturation mandatory, unlike light and heavy. It also ensures
    // that both keys exist before j["hue"] and j["saturation"] read them from a const object.
    if (!inRange(j.value("hue", nlohmann::json()), 0, 360)) return fail("hue is not within 0..360");
    if (!inRange(j.value("saturation", nlohmann::json()), 0, 4)) return fail("saturation is not within 0..4");
    setup.hue = j["hue"].get<double>();
    setup.saturation = j["saturation"].get<double>();
    // Missing skills mean none, but an explicit null is refused. One bad entry below rejects the
    // whole set-up, not just that skill.
    const nlohmann::json skills = j.value("skills", nlohmann::json::object());
    if (!skills.is_object()) return fail("skills are not an object");
    for (const auto& [name, value] : skills.items()) {
        if (!isSkillName(name)) return fail("a skill without a proper name");
        if (!inRange(value, -kMaxSkill, kMaxSkill))
            return fail("skill " + name + " is not a sensible number");
        setup.skills[name] = value.get<double>();
    }
    return setup;
}

SideSetup defaultSideSetup(int side)
{
    const Rules& rules = builtRules();
    SideSetup setup;
    // A side without a row keeps its types unset, and one outside gid_stats keeps hue and
    // saturation 0.
    if (const auto row = rules.game_prms.find(side); row != rules.game_prms.end()) {
        if (const auto light = row->second.find("light"); light != row->second.end())
            setup.light = light->second;
        if (const auto heavy = row->second.find("heavy"); heavy != row->second.end())
            setup.heavy = heavy->second;
    }
    if (side >= 0 && side < static_cast<int>(rules.gid_stats.size())) {
        setup.hue = rules.gid_stats[static_cast<std::size_t>(side)].hue;
        setup.saturation = rules.gid_stats[static_cast<std::size_t>(side)].saturation;
    }
    return setup;
}

std::optional<std::pair<std::string, engine::wire::Value>> nextSetupProperty(App& app,
                                                                             const std::set<int>& actors)
{
    const RoomFields& room = app.online.room;
    // Whole and not negative, so it reads back the same from the wire.
    if (!room.seed)
        return std::pair{std::string("seed"),
                         engine::wire::Value(static_cast<std::int64_t>(app.random.nextU64() >> 1))};
    // The set is walked in ascending order: with actors 1 and 3 and side 1 already in the room,
    // the result is "side3". The room fields must take in each written property before the next
    // call, or the same key is returned again.
    for (int side : actors)
        if (side >= kFirstSide && side <= kLastSide && !room.sides.count(side))
            return std::pair{sideSetupKey(side), engine::wire::Value(sideSetupText(defaultSideSetup(side)))};
    return std::nullopt;
}

void applyRoomSetup(screenGame& b)
{
    App& app = b.app();
    const RoomFields& room = app.online.room;
    std::int64_t seed = kFallbackSeed;
    if (room.seed)
        seed = *room.seed;
    else
        say("the room gives no seed; playing seed " + std::to_string(kFallbackSeed));
    b.seed = static_cast<std::uint64_t>(seed);
    b.random.reseed(b.seed);

    // Every colour row from the room or the rules, none from this game's profile or an earlier battle.
    const Rules& rules = builtRules();
    // This reset has to run before the room's sides are applied below, or it would wipe their
    // colours. Rows past the end of game_players exist in the rules alone.
    for (std::size_t i = 0; i < app.rules.gid_stats.size(); ++i) {
        app.rules.gid_stats[i].hue = rules.gid_stats[i].hue;
        app.rules.gid_stats[i].saturation = rules.gid_stats[i].saturation;
        if (i >= b.game_players.size()) continue;
        b.game_players[i].hue = rules.gid_stats[i].hue;
        b.game_players[i].saturation = rules.gid_stats[i].saturation;
    }
    // This loop only reports: a side the room lacks keeps the colours just reset above.
    if (app.client)
        for (const auto& entry : app.client->myRoomActors()) {
            const int side = entry.first;
            if (side >= kFirstSide && side <= kLastSide && !room.sides.count(side))
                say("the room gives no set-up for side " + std::to_string(side) + "; the rules' own");
        }
    for (int side = kFirstSide; side <= kLastSide; ++side) {
        const auto given = room.sides.find(side);
        if (given == room.sides.end()) continue;
        const SideSetup& setup = given->second;
        GamePlayer& record = b.game_players[static_cast<std::size_t>(side)];
        // Unset types are assigned as well, so the record does not keep a unit type that the room
        // left out.
        record.light = setup.light;
        record.heavy = setup.heavy;
        record.hue = setup.hue;
        record.saturation = setup.saturation;
        // Skills are merged by name: one that the set-up does not mention keeps the value the
        // record already has.
        for (const auto& [name, value] : setup.skills) record.skills[name] = value;
        app.rules.gid_stats[static_cast<std::size_t>(side)].hue = setup.hue;
        app.rules.gid_stats[static_cast<std::size_t>(side)].saturation = setup.saturation;
    }
}

} // namespace game
