#pragma once

// Online battles exchange their commands: a command of the local side is raised to the room as
// its kind and text, and the other players' battles schedule it for their next frame.
//
//   battle.hooks.connectOnline = connectOnline;     // installBattleHooks
//
// A multiplayer battle takes over the realtime client's event callback; its teardown puts back
// one that ignores them. Single-player battles neither raise nor receive.

#include "engine/net/realtime/Wire.h"

namespace game {

class screenGame;

void connectOnline(screenGame& battle);
void disconnectOnline(screenGame& battle);

// A received event scheduled on the battle: only a send event of another side than the local
// one, in a live multiplayer battle. True when it was scheduled.
bool replayReceivedSend(screenGame& battle, int code, const engine::wire::Content& content, int sender);

} // namespace game
