#pragma once

namespace game {

struct App;

// Starts the one repeating 100 ms timer that services app.client, whichever client it holds at
// each firing (none: nothing). Later calls keep the running timer. The timer lives as long as the
// runtime: the client stays serviced in every screen, the battle included.
void startClientService(App& app);
// One service of app.client now (none: nothing): the timer's, and the window's while it is
// minimised and runs no frames, so a minimised game is not dropped from its room.
void serviceClient(App& app);
// Leaving an online battle by its menu: out of the room (the others see the player leave), then
// to the lobby.
void leaveOnlineBattle(App& app);

} // namespace game
