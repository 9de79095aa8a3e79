/*
 * Writes the battle out as named parts of text lines, folds each part into one 64-bit number, and
 * turns those numbers into a one-line message and back. The line builders read the battle through
 * Line, dumpBattleState gathers their output, hashOfDump hashes it, and differingParts compares
 * two results by part name. The battle is only read, and nothing is kept between calls. Field
 * order, list order and number format all enter the hash, so changing one of them in one copy of
 * the game alone makes equal battles differ.
 */
#include "game/battle/play/StateHash.h"

#include "engine/display/Sprite.h"
#include "game/battle/hives/Hive.h"
#include "game/battle/screenGame.h"
#include "game/battle/spells/SpellButton.h"
#include "game/battle/squads/Squad.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <set>

namespace game {

namespace {

// The shortest text that reads back as the same double.
std::string exact(double value)
{
    // The longest shortest-form double has 24 characters, as in "-2.2250738585072014e-308", so 32
    // always suffice. to_chars writes no terminator, hence the string is built from the range.
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return std::string(digits, end);
}

// One line of "key=value" fields.
class Line
{
public:
    // Without this overload a string literal would convert to bool rather than to std::string, and
    // the field would read "1".
    Line& operator()(const char* key, const char* value) { return (*this)(key, std::string(value)); }
    Line& operator()(const char* key, const std::string& value)
    {
        text_ += text_.empty() ? "" : " ";
        text_ += key;
        text_ += '=';
        // An empty value becomes "-", so an unset light type reads "light=-".
        text_ += value.empty() ? "-" : value;
        return *this;
    }
    // 3.0 is written "3" and 0.1 "0.1", while negative zero gives "-0" and so differs from zero.
    Line& operator()(const char* key, double value) { return (*this)(key, exact(value)); }
    Line& operator()(const char* key, long long value) { return (*this)(key, std::to_string(value)); }
    Line& operator()(const char* key, int value) { return (*this)(key, std::to_string(value)); }
    Line& operator()(const char* key, bool value) { return (*this)(key, std::string(value ? "1" : "0")); }
    Line& operator()(const char* key, const std::optional<double>& value)
    {
        // Unset reads "-" and zero reads "0", so the two stay apart.
        return value ? (*this)(key, *value) : (*this)(key, std::string());
    }
    Line& operator()(const char* key, const std::shared_ptr<BattleNode>& node)
    {
        // Nodes are written by id, because an address differs from one process to the next.
        return (*this)(key, node ? node->_id : std::string());
    }
    // Moves the text out, so a Line is finished once taken.
    std::string take() { return std::move(text_); }

private:
    std::string text_;
};

// The order of the conditions counts. An object without any gives "[]", not "-", because the
// brackets are written in either case.
std::string conditionsOf(const ActiveObj& obj)
{
    std::string text;
    for (const auto& c : obj.cons) {
        Line line;
        line("act", c->act)("ttl", c->ttl)("power", c->power)("dead", c->dead);
        text += (text.empty() ? "" : ",") + line.take();
    }
    return "[" + text + "]";
}

// Items "a" and "b" give "a,b". An empty list gives an empty text, which Line then shows as "-".
template <class List> std::string joined(const List& items)
{
    std::string text;
    for (const auto& item : items) text += (text.empty() ? "" : ",") + item;
    return text;
}

std::vector<std::string> clockLines(const screenGame& b)
{
    Line line;
    line("frame", b.battleFrames)("ms", b.battleMs)("statsTimer", b.stats.timer);
    // The result has three states: -1 while undecided, 0 for lost, 1 for won. An unset `ended`
    // counts as false.
    line("ended", b.stats.ended.value_or(false))("win", b.stats.win ? (*b.stats.win ? 1 : 0) : -1);
    return {line.take()};
}

std::vector<std::string> sideLines(const screenGame& b)
{
    std::vector<std::string> lines;
    for (int side = 0; side < kBattleSides; ++side) {
        const GamePlayer& p = b.game_players[static_cast<std::size_t>(side)];
        Line line;
        line("side", side)("ai", p.ai)("uuid", p.uuid)("limit", b.limits[static_cast<std::size_t>(side)]);
        line("light", p.light.value_or(""))("heavy", p.heavy.value_or(""));
        std::vector<std::string> skills;
        // Each skill is a small Line of its own, so "a" at 1 and "b" at 2 read "skills=a=1,b=2".
        for (const auto& [name, value] : p.skills) skills.push_back(Line()(name.c_str(), value).take());
        line("skills", joined(skills));
        lines.push_back(line.take());
    }
    return lines;
}

std::vector<std::string> hiveLines(const screenGame& b)
{
    std::vector<std::string> lines;
    for (const auto& n : b.nodes) {
        const Hive* h = screenGame::asHive(n.get());
        // Other nodes are left to nodeLines, so an index in this part is not an index into
        // b.nodes.
        if (!h) continue;
        Line line;
        line("hive", h->_id)("gid", h->gid)("htype", h->htype)("lvl", h->lvl)("nanoadd", h->nanoadd);
        line("bp", h->bp)("bpmax", h->bpmax)("reload", h->reload)("reloadmax", h->reloadmax);
        line("sleep", h->sleep)("restricted", h->restricted ? *h->restricted : -1);
        line("upgradeable", h->upgradeable)("dead", h->dead)("frozen", h->_frozen)("cons", conditionsOf(*h));
        lines.push_back(line.take());
    }
    return lines;
}

// Road points and magnets, and every node's roads (bridges link and unlink them).
std::vector<std::string> nodeLines(const screenGame& b)
{
    std::vector<std::string> lines;
    for (const auto& n : b.nodes) {
        Line line;
        line("node", n->_id)("utype", n->utype)("neighbors", joined(n->neighbors));
        // A hive's owner and conditions are already in hiveLines. A hive changing hands therefore
        // shows in "hives" alone, a changed road in "nodes" alone.
        if (!screenGame::asHive(n.get())) {
            line("gid", n->gid)("door", n->door)("dead", n->dead)("frozen", n->_frozen);
            line("cons", conditionsOf(*n));
        }
        lines.push_back(line.take());
    }
    return lines;
}

std::string pathOf(const Squad& s)
{
    std::vector<std::string> steps;
    for (const PathStep& step : s.path) {
        std::string text = step.id;
        // A step with a point adds its place, with a semicolon because commas part the steps:
        // "h1,h2@10;20.5".
        if (step.point) text += "@" + exact(step.point->x) + ";" + exact(step.point->y);
        steps.push_back(text);
    }
    return joined(steps);
}

// Squads in list order. The body's animation is simulation state: its end drives the squad.
std::vector<std::string> squadLines(const screenGame& b)
{
    std::vector<std::string> lines;
    for (const auto& s : b.units) {
        Line line;
        line("squad", s->_id)("utype", s->utype)("itype", s->itype)("gid", s->gid);
        line("nano", s->nano)("nanomax", s->nanomax)("x", s->x)("y", s->y)("vy", s->vy);
        line("hive", s->hive)("tar", s->tar)("path", pathOf(*s))("act", s->act)("dead", s->dead);
        line("speed", s->speed)("dmg", s->dmg)("armor", s->armor)("defense", s->defense);
        line("crit", s->dmg_crit_c)("critv", s->dmg_crit_v)("pen", s->penetration)("eyelaser", s->eyelaser);
        line("ghost", s->ghost)("oneshot", s->oneshot)("ready", s->ready)("airborne", s->airborne);
        line("conquer", s->conquer)("restricted", s->restricted ? joined(*s->restricted) : "");
        line("frozen", s->_frozen)("cons", conditionsOf(*s))("facing", s->facing);
        // Without a body the three animation fields are missing altogether, so having a body in
        // one game only is itself a difference.
        if (const engine::Sprite* body = s->getBody())
            line("seq", body->sequence())("sframe", body->frame())("playing", body->isPlaying());
        lines.push_back(line.take());
    }
    return lines;
}

std::vector<std::string> statLines(const screenGame& b)
{
    const BattleStats& st = b.stats;
    std::vector<std::string> lines;
    // Only the number of snapshots is covered, not what they hold.
    lines.push_back(Line()("snapshots", static_cast<long long>(st.snapshots.size())).take());
    for (int side = 1; side <= 4; ++side) {
        Line perSide;
        perSide("side", side)("killed", BattleStats::of(st.killed, side))("lost",
                                                                          BattleStats::of(st.lost, side));
        perSide("squads", BattleStats::of(st.squads, side))("population",
                                                            BattleStats::of(st.population, side));
        lines.push_back(perSide.take());
    }
    return lines;
}

// What only the local player's game holds: the spell buttons and the player's own totals. Online
// every game holds its own player's, so they are no common state there and stay out.
std::vector<std::string> playerLines(const screenGame& b)
{
    const BattleStats& st = b.stats;
    std::vector<std::string> lines;
    Line totals;
    totals("squads_kills", st.squads_kills)("squads_lost", st.squads_lost)("units_kills", st.units_kills);
    totals("units_lost", st.units_lost)("hives_taken", st.hives_taken)("hives_lost", st.hives_lost);
    lines.push_back(totals.take());
    for (const EffectiveSpell& v : b.spells.values) {
        Line line;
        line("spell", v.id)("r", v.r)("power", v.power)("targets", v.targets);
        // A spell without a button keeps its line but has no cooldown fields.
        if (const SpellButton* button = b.spells.button(v.id))
            line("cooldown", button->cooldown)("cooldown_max", button->cooldown_max)("charges",
                                                                                     button->charges());
        lines.push_back(line.take());
    }
    return lines;
}

// The hash so far is passed in, so calls can be chained over several lines. The multiplication
// wraps modulo 2^64 by design of FNV-1a, and reading bytes as unsigned gives the same result
// whether or not plain char is signed.
std::uint64_t fnv1a(std::uint64_t hash, const std::string& text)
{
    for (const unsigned char c : text) {
        hash ^= c;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

} // namespace

StateDump dumpBattleState(const screenGame& b)
{
    StateDump dump = {{"clock", clockLines(b)}, {"sides", sideLines(b)},   {"hives", hiveLines(b)},
                      {"nodes", nodeLines(b)},  {"squads", squadLines(b)}, {"stats", statLines(b)}};
    // Both games must agree on `multiplayer`: a "player" part on one side only would be reported
    // as differing.
    if (!b.multiplayer) dump.emplace_back("player", playerLines(b));
    return dump;
}

StateHash hashOfDump(long long frame, const StateDump& dump)
{
    StateHash hash;
    hash.frame = frame;
    for (const auto& [name, lines] : dump) {
        // Every part starts afresh, so a difference in one cannot spread to the next. A part
        // without lines keeps this start value.
        std::uint64_t h = 0xcbf29ce484222325ull;
        // The newline keeps line borders in the hash; without it "ab", "c" and "a", "bc" would
        // come out equal.
        for (const std::string& line : lines) h = fnv1a(h, line + "\n");
        hash.parts.push_back({name, h});
    }
    return hash;
}

StateHash hashBattleState(const screenGame& b)
{
    return hashOfDump(b.battleFrames, dumpBattleState(b));
}

// Frames are not compared, so the caller has to pair hashes of the same frame. Local clock=1,
// hives=2 against remote clock=1, hives=3, player=4 gives "hives", "player".
std::vector<std::string> differingParts(const StateHash& local, const StateHash& remote)
{
    std::vector<std::string> names;
    std::set<std::string> seen;
    for (const StatePart& mine : local.parts) {
        seen.insert(mine.name);
        bool same = false;
        // The whole remote list is searched, so the order of its parts does not matter.
        for (const StatePart& theirs : remote.parts)
            same = same || (theirs.name == mine.name && theirs.hash == mine.hash);
        if (!same) names.push_back(mine.name);
    }
    for (const StatePart& theirs : remote.parts)
        if (!seen.count(theirs.name)) names.push_back(theirs.name);
    return names;
}

// Part names must contain neither a space nor "=", since decodeStateHash splits on both.
std::string encodeStateHash(const StateHash& hash)
{
    std::string text;
    for (const StatePart& part : hash.parts)
        text += (text.empty() ? "" : " ") + part.name + "=" + hashText(part.hash);
    return text;
}

std::optional<StateHash> decodeStateHash(long long frame, const std::string& text)
{
    StateHash hash;
    hash.frame = frame;
    std::size_t at = 0;
    while (at < text.size()) {
        // The last field has no space after it, so find gives npos and min cuts that to the text's
        // size. In "a=<16 digits> b=<16 digits>" the fields span 0 to 18 and 19 to 37, then `at`
        // becomes 38 and the loop ends.
        const std::size_t end = std::min(text.find(' ', at), text.size());
        const std::string field = text.substr(at, end - at);
        const std::size_t equals = field.find('=');
        StatePart part;
        // One bad field rejects the whole message. Two spaces in a row make an empty field, which
        // has no "=" and fails here.
        if (equals == 0 || equals == std::string::npos || !parseHashText(field.substr(equals + 1), part.hash))
            return std::nullopt;
        part.name = field.substr(0, equals);
        hash.parts.push_back(std::move(part));
        at = end + 1;
    }
    // An empty text reaches this point without parts and counts as malformed.
    if (hash.parts.empty()) return std::nullopt;
    return hash;
}

std::string hashText(std::uint64_t hash)
{
    // Sixteen digits and the terminator. Leading zeros are kept, so 255 becomes
    // "00000000000000ff", the fixed length parseHashText demands.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

bool parseHashText(const std::string& text, std::uint64_t& hash)
{
    // Length and digits are checked first because from_chars alone would also take shorter texts
    // and upper-case digits. Sixteen hex digits fill 64 bits exactly, so the value cannot
    // overflow.
    if (text.size() != 16) return false;
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), hash, 16);
    return error == std::errc() && end == text.data() + text.size();
}

} // namespace game
