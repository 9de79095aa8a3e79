#include "game/battle/spells/SpellCommand.h"

#include "engine/Log.h"
#include "game/battle/play/BattleCommands.h"
#include "game/battle/screenGame.h"

#include <charconv>
#include <cstdio>
#include <string_view>

namespace game {

namespace {

constexpr std::string_view kCharged = "+charge";

// Written so that it reads back to the same double: every copy aims at the same point.
std::string exact(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

// The numbers of `text` separated by `separator`, all of them, or nothing.
template <std::size_t N> bool readNumbers(std::string_view text, char separator, double (&out)[N])
{
    for (std::size_t i = 0; i < N; ++i) {
        const std::size_t end = i + 1 < N ? text.find(separator) : text.size();
        if (end == std::string_view::npos) return false;
        const std::string_view part = text.substr(0, end);
        const auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), out[i]);
        if (ec != std::errc{} || ptr != part.data() + part.size()) return false;
        text.remove_prefix(i + 1 < N ? end + 1 : end);
    }
    return true;
}

} // namespace

std::string spellText(const SpellOrder& o)
{
    return o.values.id + "@" + exact(o.x) + "," + exact(o.y) + "/" + exact(o.values.power) + "," +
           exact(o.values.targets) + "," + exact(o.values.r) + (o.charged ? std::string(kCharged) : "");
}

std::optional<SpellOrder> parseSpell(const std::string& text)
{
    std::string_view rest = text;
    SpellOrder o;
    if (rest.ends_with(kCharged)) {
        o.charged = true;
        rest.remove_suffix(kCharged.size());
    }
    const std::size_t at = rest.find('@'), slash = rest.find('/');
    if (at == std::string_view::npos || slash == std::string_view::npos || slash < at || at == 0) return {};
    o.values.id = std::string(rest.substr(0, at));
    double aim[2], values[3];
    if (!readNumbers(rest.substr(at + 1, slash - at - 1), ',', aim) ||
        !readNumbers(rest.substr(slash + 1), ',', values))
        return {};
    o.x = aim[0];
    o.y = aim[1];
    o.values.power = values[0];
    o.values.targets = values[1];
    o.values.r = values[2];
    return o;
}

void issueSpell(screenGame& b, const std::string& id, double x, double y, bool charged)
{
    const EffectiveSpell* spell = b.spells.find(id);
    if (!spell) return;
    issueCommand(b, "spell", spellText({*spell, x, y, charged}));
}

void applySpell(screenGame& b, const BattleCommand& c)
{
    const std::optional<SpellOrder> o = parseSpell(c.text);
    if (!o || !b.spells.find(o->values.id)) {
        engine::log("battle: spell \"" + c.text + "\" of side " + std::to_string(c.side) +
                    " is not <spell>@<x>,<y>/<power>,<targets>,<range>; ignored");
        return;
    }
    const bool happened = castSpell(b, o->x, o->y, c.side, o->values);
    if (!o->charged || c.side != b.player_gid) return;
    // A release on nothing the spell acts on keeps its charge; the line says what it needs, so
    // the miss does not pass for a drag that went astray.
    if (happened)
        spendCharge(b, o->values.id);
    else
        showSpellHint(b, "spell_no_target_" + o->values.id);
}

} // namespace game
