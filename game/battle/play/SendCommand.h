#pragma once

// A send as a battle command: "<squad id>VS<target id>/<full|half>[+lock]", the squad and target by
// their ids and the amount the sender chose, so every copy of the battle splits the squad alike.
//
//   issueSend(battle, squad, target);            // the player's release over a hive
//   addCommandKind(battle, "send", applySend);   // installBattleHooks

#include "game/battle/play/BattleInput.h"

#include <optional>
#include <string>

namespace game {

struct BattleCommand;

std::string sendText(const Squad& squad, const BattleNode& target, SendAmount amount);

struct SendOrder
{
    std::string squad, target;
    SendAmount amount;
};
// Nothing for a text that is not "<squad>VS<target>/<amount>".
std::optional<SendOrder> parseSend(const std::string& text);

// Issues the send of a squad of the battle's own side by the profile's send options; a squad that
// already stands at the target issues nothing.
void issueSend(screenGame& battle, Squad& squad, BattleNode& target);

// Sends the named squad when it is alive and of the command's side and the target is a node;
// otherwise nothing (a malformed text is logged).
void applySend(screenGame& battle, const BattleCommand& command);

} // namespace game
