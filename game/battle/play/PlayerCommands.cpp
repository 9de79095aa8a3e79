/*
 * Registers the handlers for spell, quake and upgrade commands and checks the text of the latter
 * two before acting. A malformed or disallowed one is logged through refuse and changes nothing.
 */
#include "game/battle/play/PlayerCommands.h"

#include "engine/Log.h"
#include "game/battle/hives/Hive.h"
#include "game/battle/hud/BattleHud.h"
#include "game/battle/play/BattleCommands.h"
#include "game/battle/screenGame.h"
#include "game/battle/spells/SpellCommand.h"

#include <charconv>

namespace game {

namespace {

void refuse(const BattleCommand& c, const std::string& why)
{
    engine::log("battle: " + c.kind + " \"" + c.text + "\" of side " + std::to_string(c.side) + " " + why +
                "; ignored");
}

// Parses the number, then compares all that is left: "2,1" gives gid 2 and ",1", while "2,1x" is
// refused, as is a number too large for int.
void applyQuake(screenGame& b, const BattleCommand& c)
{
    const std::string& t = c.text;
    int gid = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), gid);
    const std::string same(end, t.data() + t.size());
    if (ec != std::errc{} || (same != ",1" && same != ",0")) return refuse(c, "is not <gid>,<0|1>");
    quakeStart(b, gid, same == ",1");
}

// Only the hive's owner upgrades it; the hive's own rules may still refuse.
void applyUpgrade(screenGame& b, const BattleCommand& c)
{
    Hive* hive = screenGame::asHive(b.node(c.text));
    if (!hive) return refuse(c, "names no hive");
    if (hive->gid != c.side) return refuse(c, "names a hive of side " + std::to_string(hive->gid));
    hive->tryToLlvUp();
}

} // namespace

// Writes the form applyQuake reads, so the two must change together.
std::string quakeText(int gid, bool same)
{
    return std::to_string(gid) + (same ? ",1" : ",0");
}

void addPlayerCommandKinds(screenGame& b)
{
    addCommandKind(b, "spell", applySpell);
    addCommandKind(b, "quake", applyQuake);
    addCommandKind(b, "upgrade", applyUpgrade);
}

} // namespace game
