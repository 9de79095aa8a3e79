#pragma once

// A cast as a battle command: "<spell>@<x>,<y>/<power>,<targets>,<range>[+charge]", the aim in
// world units and the values the caster's upgrades give, so every copy of an online battle casts
// alike; "+charge" when it was cast from the bar (a charge and the cooldowns are the caster's).
//
//   issueSpell(battle, "strike", x, y, true);   // a release of the bar's icon
//   addCommandKind(battle, "spell", applySpell);

#include "game/battle/spells/BattleSpells.h"

#include <optional>
#include <string>

namespace game {

struct BattleCommand;
class screenGame;

struct SpellOrder
{
    EffectiveSpell values;
    double x = 0, y = 0;
    bool charged = false;
};

std::string spellText(const SpellOrder& order);
// Nothing for a text that is not such a cast.
std::optional<SpellOrder> parseSpell(const std::string& text);

// Issues a cast of the player's side with this battle's values of the spell; nothing before the
// spells are set up.
void issueSpell(screenGame& battle, const std::string& id, double x, double y, bool charged);

// Casts for the command's side; a cast from the bar then uses the player's charge and starts
// the cooldowns, when it was the player's and did anything. A malformed text is logged.
void applySpell(screenGame& battle, const BattleCommand& command);

} // namespace game
