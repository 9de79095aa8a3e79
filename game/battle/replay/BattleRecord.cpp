/*
 * Turns a battle record into JSON text and back, refusing text that breaks a rule the replay
 * depends on. Writing copies the fields under fixed keys. Reading checks the tag and version
 * first, then runs small readers chained with &&, so the first failure stops the chain and leaves
 * its reason in `why`. Checks across fields follow, and the record is handed out once they have
 * passed. The keys are spelled out on both sides, so a renamed key has to change in the writer and
 * its reader together.
 */
#include "game/battle/replay/BattleRecord.h"

#include "engine/files/Json.h"
#include "game/battle/world/GamePlayers.h"
#include "game/lib/MapName.h"

namespace game {

using nlohmann::json;

namespace {

// Stored under "record" and compared before anything else; a changed tag makes existing records
// unreadable.
constexpr const char* kRecordTag = "ombrel-domains battle";

// The parts become an object keyed by name. Reading them back therefore gives them in the order of
// their names, whatever order they had here, and two parts of one name would merge into one.
json hashToJson(const StateHash& hash)
{
    json parts = json::object();
    for (const StatePart& part : hash.parts) parts[part.name] = hashText(part.hash);
    return {{"frame", hash.frame}, {"parts", std::move(parts)}};
}

// The reading side: each gives false with `why` naming what is wrong.
bool readInteger(const json& doc, const char* key, long long lo, long long hi, long long& out,
                 std::string& why)
{
    const auto it = doc.find(key);
    // The type test must come before get, which throws on a text or a list. 3.0 is refused as it
    // is not stored as an integer. A number too large for long long wraps round:
    // 18446744073709551615 becomes -1 and falls below `lo`, which is 0 or 1 in the calls here.
    if (it == doc.end() || !it->is_number_integer() || it->get<long long>() < lo ||
        it->get<long long>() > hi) {
        why = std::string("\"") + key + "\" is not a whole number from " + std::to_string(lo) + " to " +
              std::to_string(hi);
        return false;
    }
    out = it->get<long long>();
    return true;
}

bool readText(const json& doc, const char* key, std::string& out, std::string& why)
{
    // An empty text passes; a caller that needs content tests for it itself, as readCommands does
    // for `kind`.
    const auto it = doc.find(key);
    if (it == doc.end() || !it->is_string()) {
        why = std::string("\"") + key + "\" is not a text";
        return false;
    }
    out = it->get<std::string>();
    return true;
}

bool readFlag(const json& doc, const char* key, bool& out, std::string& why)
{
    const auto it = doc.find(key);
    if (it == doc.end() || !it->is_boolean()) {
        why = std::string("\"") + key + "\" is not true or false";
        return false;
    }
    out = it->get<bool>();
    return true;
}

// Appends to `out` as it goes, so on failure `out` holds the commands before the bad one. Its size
// plus one is the number named in the message: with two accepted, the fault is in "command 3".
bool readCommands(const json& list, std::vector<BattleCommand>& out, std::string& why)
{
    if (!list.is_array()) {
        why = "\"commands\" is not a list";
        return false;
    }
    for (const json& item : list) {
        BattleCommand c;
        long long side = 0, order = 0;
        // Side and order are read as long long and narrowed after their ranges are checked; the
        // upper limit of 2^30 for the order fits an int.
        const bool ok = item.is_object() && readInteger(item, "frame", 1, 1LL << 40, c.frame, why) &&
                        readInteger(item, "side", 0, kBattleSides - 1, side, why) &&
                        readInteger(item, "order", 0, 1LL << 30, order, why) &&
                        readText(item, "kind", c.kind, why) && readText(item, "text", c.text, why);
        if (!ok || c.kind.empty() || c.text.find('\n') != std::string::npos) {
            why = "command " + std::to_string(out.size() + 1) + ": " +
                  (ok ? "an empty kind or a line break" : why);
            return false;
        }
        c.side = static_cast<int>(side);
        c.order = static_cast<int>(order);
        // Comparing with the last accepted command is enough to keep the whole list in order. The
        // replay's scheduling relies on this: it stops at the first command of a later frame and
        // would hold back an earlier one behind it.
        if (!out.empty() && appliedBefore(c, out.back())) {
            why = "command " + std::to_string(out.size() + 1) + " is out of the order of application";
            return false;
        }
        out.push_back(std::move(c));
    }
    return true;
}

bool readHashes(const json& list, std::vector<StateHash>& out, std::string& why)
{
    if (!list.is_array()) {
        why = "\"hashes\" is not a list";
        return false;
    }
    for (const json& item : list) {
        StateHash hash;
        // `parts` may be the end iterator here, so it is dereferenced below just where `ok` has
        // shown it to be an object.
        const auto parts = item.is_object() ? item.find("parts") : item.end();
        // The recorder hashes every kStateHashEveryFrames-th frame from the first, none left out.
        const long long expected = static_cast<long long>(out.size() + 1) * kStateHashEveryFrames;
        // The frame must fit the entry's position: with two hashes accepted, the next one has to
        // be at 3 * kStateHashEveryFrames. The list is thus ascending without gaps, which the
        // replay's binary search needs.
        bool ok = item.is_object() && readInteger(item, "frame", 1, 1LL << 40, hash.frame, why) &&
                  hash.frame == expected && parts != item.end() && parts->is_object();
        if (ok)
            for (const auto& [name, value] : parts->items()) {
                StatePart part{name, 0};
                // Once a part fails, `ok` stays false for the rest, and the hash is dropped as a
                // whole below.
                ok = ok && value.is_string() && parseHashText(value.get<std::string>(), part.hash);
                hash.parts.push_back(std::move(part));
            }
        if (!ok) {
            why = "hash " + std::to_string(out.size() + 1) + " is not a frame's parts";
            return false;
        }
        out.push_back(std::move(hash));
    }
    return true;
}

// A missing or null "end" is accepted and leaves `out` empty; the replay then stops at the last
// hash. `out` is set after the checks, so a malformed end leaves nothing half read.
bool readEnd(const json& doc, std::optional<BattleRecordEnd>& out, std::string& why)
{
    const auto it = doc.find("end");
    if (it == doc.end() || it->is_null()) return true;
    BattleRecordEnd end;
    const auto seconds = it->is_object() ? it->find("seconds") : it->end();
    if (!it->is_object() || !readText(*it, "result", end.result, why) ||
        !readInteger(*it, "frames", 0, 1LL << 40, end.frames, why) || seconds == it->end() ||
        !seconds->is_number()) {
        why = "\"end\" is not a result with frames and seconds";
        return false;
    }
    end.seconds = seconds->get<double>();
    out = end;
    return true;
}

// Checks the shape that restoreRoom takes for granted: it reads the seed as an integer, the
// set-ups as texts and the side from the key's single digit. Keys "1" to "8" pass; "0", "9" and
// "12" do not. Whether a text is a valid set-up is left to restoreRoom.
bool roomIsSetUp(const json& room)
{
    if (!room.is_object()) return false;
    const auto seed = room.find("seed");
    if (seed != room.end() && !seed->is_number_integer()) return false;
    const auto sides = room.find("sides");
    if (sides == room.end()) return true;
    if (!sides->is_object()) return false;
    for (const auto& [side, text] : sides->items())
        if (!text.is_string() || side.size() != 1 || side[0] < '1' || side[0] > '8') return false;
    return true;
}

} // namespace

// Clang is tested first because it defines __GNUC__ as well. With other compilers the text is the
// version alone, so it does not tell two of them apart.
std::string recordBuild(const std::string& version)
{
#if defined(__clang__)
    return version + " clang " + __clang_version__;
#elif defined(__GNUC__)
    return version + " g++ " + __VERSION__;
#else
    return version;
#endif
}

json commandsToJson(const std::vector<BattleCommand>& commands)
{
    json list = json::array();
    for (const BattleCommand& c : commands)
        list.push_back(
            {{"frame", c.frame}, {"side", c.side}, {"order", c.order}, {"kind", c.kind}, {"text", c.text}});
    return list;
}

std::string writeBattleRecord(const BattleRecord& r)
{
    json doc;
    doc["record"] = kRecordTag;
    doc["version"] = kBattleRecordVersion;
    doc["build"] = r.build;
    doc["map"] = r.map;
    doc["side"] = r.side;
    doc["online"] = r.online;
    doc["autoplay"] = r.autoplay;
    doc["seed"] = r.seed;
    doc["mapDocument"] = r.mapDocument;
    doc["profile"] = r.profile;
    doc["room"] = r.room;
    doc["commands"] = commandsToJson(r.commands);
    json hashes = json::array();
    for (const StateHash& hash : r.hashes) hashes.push_back(hashToJson(hash));
    doc["hashes"] = std::move(hashes);
    if (r.end)
        doc["end"] = {{"result", r.end->result}, {"frames", r.end->frames}, {"seconds", r.end->seconds}};
    // The `replace` handler puts a replacement character where a text holds invalid UTF-8; the
    // default handler would throw and the record would be lost.
    return doc.dump(1, '\t', false, json::error_handler_t::replace) + "\n";
}

std::optional<BattleRecord> readBattleRecord(std::string_view text, std::string& why)
{
    std::string error;
    const std::optional<json> doc = engine::parseJson(text, &error);
    if (!doc) {
        why = "not a battle record (" + error + ")";
        return std::nullopt;
    }
    // The object test has to come first, since value() throws on a list or a number. A missing key
    // yields null, which is unequal to the tag and is refused in the same way.
    if (!doc->is_object() || doc->value("record", json()) != kRecordTag) {
        why = "not a battle record";
        return std::nullopt;
    }
    if (doc->value("version", json()) != kBattleRecordVersion) {
        why = "a battle record of another version (" + engine::jsonSnippet(doc->value("version", json())) +
              ", this game reads " + std::to_string(kBattleRecordVersion) + ")";
        return std::nullopt;
    }
    BattleRecord r;
    long long side = 0;
    const auto seed = doc->find("seed");
    const auto mapDocument = doc->find("mapDocument");
    const auto profile = doc->find("profile");
    const json room = doc->value("room", json::object());
    // The player's side starts at 1, while a command's side may be 0. Missing lists arrive as null
    // and are refused by the readers as not being lists.
    const bool ok = readText(*doc, "build", r.build, why) && readText(*doc, "map", r.map, why) &&
                    readInteger(*doc, "side", 1, kBattleSides - 1, side, why) &&
                    readFlag(*doc, "online", r.online, why) && readFlag(*doc, "autoplay", r.autoplay, why) &&
                    readCommands(doc->value("commands", json()), r.commands, why) &&
                    readHashes(doc->value("hashes", json()), r.hashes, why) && readEnd(*doc, r.end, why);
    if (!ok) return std::nullopt;
    // A replay runs to the recorded end: one far past the hashes would run for ever.
    if (r.end && r.end->frames / kStateHashEveryFrames != static_cast<long long>(r.hashes.size())) {
        why = "\"end\" is not at the frame the hashes stop";
        return std::nullopt;
    }
    // prepareReplay makes a file name out of this text, so it has to be a map name before the
    // record is handed on.
    if (!isMapName(r.map)) {
        why = "\"map\" is not a map name";
        return std::nullopt;
    }
    // The seed uses the full unsigned 64 bits, which readInteger's long long could not hold. A
    // negative seed is refused here.
    if (seed == doc->end() || !seed->is_number_unsigned()) {
        why = "\"seed\" is not a whole number";
        return std::nullopt;
    }
    if (mapDocument == doc->end() || !mapDocument->is_object() || profile == doc->end() ||
        !profile->is_object()) {
        why = "the map document or the profile is missing";
        return std::nullopt;
    }
    if (!roomIsSetUp(room)) {
        why = "\"room\" is not a seed and sides";
        return std::nullopt;
    }
    r.seed = seed->get<std::uint64_t>();
    r.room = room;
    r.side = static_cast<int>(side);
    r.mapDocument = *mapDocument;
    r.profile = *profile;
    return r;
}

} // namespace game
