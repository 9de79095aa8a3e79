#pragma once

// Online battles exchange only their sends: a squad of the local side that is sent raises
// "<squad id>VS<target id>/<amount>" to the room (the amount "full" or "half", then "+lock" with
// the lock option), and the other players' battles replay that send on their own copies through
// the same sending rules with the sender's amount, so every copy splits the squad alike.
//
//   battle.hooks.connectOnline = connectOnline;     // installBattleHooks
//
// A multiplayer battle takes over the realtime client's event callback; its teardown puts back
// one that ignores sends. Single-player battles neither raise nor receive.

#include "engine/net/realtime/Wire.h"

namespace game {

class screenGame;

void connectOnline(screenGame& battle);
void disconnectOnline(screenGame& battle);

// A received event replayed on the battle: only a send event whose squad is alive, belongs to
// the sender and not to the local side, and whose target is a node of the battle, in a live
// multiplayer battle. True when it went to the sending rules (which may still refuse it).
bool replayReceivedSend(screenGame& battle, int code, const engine::wire::Content& content, int sender);

} // namespace game
