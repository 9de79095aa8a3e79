#include "game/online/ClientService.h"

#include "support/AppFixture.h"
#include "tests/support/RelayFixture.h"

#include <thread>

namespace game {

namespace {

class ClientServiceTest : public test::AppFixture
{
protected:
    std::unique_ptr<engine::RealtimeClient> newClient()
    {
        auto c = std::make_unique<engine::RealtimeClient>(
            engine::RealtimeSettings{"127.0.0.1", relay.port(), relay.options().appId,
                                     relay.options().appVersion},
            engine::RealtimeCallbacks{});
        c->connectToRegion("EU");
        return c;
    }
    // Frames of the game while the relay answers; true once the client reached the lobby.
    bool framesUntilInLobby(engine::RealtimeClient& c)
    {
        for (int i = 0; i < 2000 && !c.isInLobby(); ++i) {
            relay.server().service(0);
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return c.isInLobby();
    }

    testsupport::TestRelay relay;
};

TEST_F(ClientServiceTest, OneTimerServicesWhicheverClientIsCurrent)
{
    ASSERT_TRUE(relay.started());
    app.client = newClient();
    for (int i = 0; i < 50; ++i) {
        relay.server().service(1);
        frames(1);
    }
    EXPECT_EQ(app.client->state(), engine::RealtimeState::disconnected)
        << "nothing services it before the start";

    const std::size_t before = runtime.timers().count();
    startClientService(app);
    startClientService(app);
    EXPECT_EQ(runtime.timers().count(), before + 1) << "one timer for the program";
    ASSERT_TRUE(framesUntilInLobby(*app.client));

    // A new client replaces the old one: the same timer services it, and the old one said goodbye.
    app.client = newClient();
    ASSERT_TRUE(framesUntilInLobby(*app.client));
    EXPECT_EQ(runtime.timers().count(), before + 1);
    for (int i = 0; i < 100 && relay.server().clientCount() != 1; ++i) relay.server().service(5);
    EXPECT_EQ(relay.server().clientCount(), 1u);
}

} // namespace

} // namespace game
