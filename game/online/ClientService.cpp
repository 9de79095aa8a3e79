/*
 * Services the online client from a repeating timer or on a direct call, and leads out of an
 * online battle.
 */
#include "game/online/ClientService.h"

#include "engine/runtime/Runtime.h"
#include "game/shell/App.h"
#include "game/shell/director/Navigation.h"

namespace game {

namespace {
constexpr double kServiceMs = 100;
}

void startClientService(App& app)
{
    if (!app.runtime) return;
    // The id alone doesn't prove a running timer: it stays set after the timer ends, and then a
    // new one is started.
    if (app.clientServiceTimer && app.runtime->timers().isActive(app.clientServiceTimer)) return;
    app.clientServiceTimer = app.runtime->timers().start(
        kServiceMs, [&app] { serviceClient(app); }, 0);
}

void leaveOnlineBattle(App& app)
{
    if (app.client && app.client->isJoinedToRoom()) app.client->leaveRoom();
    show_lobby(app);
}

void serviceClient(App& app)
{
    if (app.client) app.client->service();
}

} // namespace game
