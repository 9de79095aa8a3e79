#pragma once

// Whole games headless in the test's process, as `--headless --relay 127.0.0.1:PORT` runs them,
// each on its own runtime and virtual clock, meeting on a relay served in the test's thread.
// A player clicks through the lobby's buttons and lines by touching where they stand.

#include "engine/Log.h"
#include "engine/display/Text.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Events.h"
#include "engine/runtime/Runtime.h"
#include "game/battle/screenGame.h"
#include "game/screens/Screens.h"
#include "game/screens/lobby/screenLobby.h"
#include "game/shell/App.h"
#include "game/shell/director/Navigation.h"
#include "game/shell/gui/TextButton.h"
#include "game/shell/startup/Startup.h"
#include "support/TestFolder.h"
#include "tests/support/RelayFixture.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace game::test {

class OnlineGame
{
public:
    // `playerName`: the name the lobby would make, given beforehand (empty: the lobby's own).
    OnlineGame(const std::string& id, std::uint16_t relayPort, const std::string& playerName = {})
        : folder_("online-" + id)
    {
        app.resourcesDir = OD_RESOURCES;
        app.documentsDir = folder_.path();
        app.headless = true;
        app.runtime = &rt;
        app.relay.host = "127.0.0.1";
        app.relay.port = relayPort;
        app.online.playerName = playerName;
        registerScreens(app);
        startGame(app);
    }
    ~OnlineGame() { stopGame(app); }
    OnlineGame(const OnlineGame&) = delete;
    OnlineGame& operator=(const OnlineGame&) = delete;

    ScreenObj* screen() { return app.director.getCurrHandler(); }
    screenLobby* lobby() { return dynamic_cast<screenLobby*>(screen()); }
    std::shared_ptr<screenGame> battle()
    {
        ScreenObj* s = screen();
        return s && s->numChildren() ? std::dynamic_pointer_cast<screenGame>(s->child(0)) : nullptr;
    }
    bool inRoom() const { return app.client && app.client->isJoinedToRoom(); }
    bool inLobby() const { return app.client && app.client->isInLobby(); }
    const std::string& name() const { return app.online.playerName; }

    // A finger down and up on the object's origin.
    void touch(const engine::DisplayObject& object)
    {
        const engine::Point p = object.localToContent(0, 0);
        rt.touch(engine::TouchPhase::began, p.x, p.y);
        rt.touch(engine::TouchPhase::ended, p.x, p.y);
    }
    std::vector<std::string> roomLines()
    {
        std::vector<std::string> lines;
        if (screenLobby* l = lobby())
            for (const auto& child : l->roomView->children())
                if (auto* text = dynamic_cast<const engine::Text*>(child.get()))
                    lines.push_back(text->text());
        return lines;
    }
    // The lines of the own state (name, online, lobby, room, and what the relay refused).
    std::vector<std::string> actorLines()
    {
        std::vector<std::string> lines;
        if (screenLobby* l = lobby())
            for (const auto& child : l->actorView->children())
                if (auto* text = dynamic_cast<const engine::Text*>(child.get()))
                    lines.push_back(text->text());
        return lines;
    }
    bool showsLine(const std::string& line)
    {
        const auto lines = roomLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // Touches the room's line of that text; false when the view has none.
    bool touchLine(const std::string& line)
    {
        if (screenLobby* l = lobby())
            for (const auto& child : l->roomView->children())
                if (auto* text = dynamic_cast<const engine::Text*>(child.get());
                    text && text->text() == line) {
                    touch(*text);
                    return true;
                }
        return false;
    }

    test::TestFolder folder_;
    engine::Runtime rt{std::make_shared<engine::VirtualClock>()};
    App app;
};

// Several games and a relay, stepped together: one frame of every game, then the relay, until a
// condition holds or about `seconds` of real time passed.
class OnlineGames : public ::testing::Test
{
protected:
    explicit OnlineGames(relay::RelayOptions options = testsupport::fastGamesRelayOptions()) : relay{options}
    {
    }

    // Games started in the same second draw the lobby's three random digits alike once in a
    // thousand, so each gets a distinct name unless it asks for the lobby's own (`kLobbysOwnName`).
    static constexpr const char* kLobbysOwnName = "";
    OnlineGame& add(const std::string& id, std::optional<std::string> playerName = std::nullopt)
    {
        const std::string name = playerName ? *playerName : "Player " + std::to_string(101 + games_.size());
        games_.push_back(std::make_unique<OnlineGame>(id, relay.port(), name));
        return *games_.back();
    }
    void once()
    {
        for (auto& g : games_)
            if (!frozen.count(g.get())) g->rt.step();
        if (relayAnswers) relay.server().service(0);
        if (alsoService) alsoService();
        for (auto& c : clients_) c->client->service();
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    bool until(const std::function<bool()>& done, double seconds = 20)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            once();
            if (done()) return true;
        }
        return false;
    }
    void settle(int frames = 60)
    {
        for (int i = 0; i < frames; ++i) once();
    }
    // Loaded to the menu, then the lobby opened and "connect" pressed: in the service's lobby.
    void enterLobby(OnlineGame& g)
    {
        ASSERT_TRUE(until([&] { return g.screen() && g.screen()->name == "menu"; })) << "no menu";
        show_lobby(g.app);
        ASSERT_TRUE(until([&] { return g.lobby() != nullptr; })) << "no lobby screen";
        g.touch(*g.lobby()->connect_btn);
        ASSERT_TRUE(until([&] { return g.inLobby(); })) << g.name() << " did not reach the service's lobby";
    }
    // Both in the lobby; a creates a room and b joins it at random.
    void meet(OnlineGame& a, OnlineGame& b)
    {
        enterLobby(a);
        enterLobby(b);
        a.touch(*a.lobby()->create_btn);
        ASSERT_TRUE(until([&] { return a.inRoom(); }));
        b.touch(*b.lobby()->join_btn);
        ASSERT_TRUE(until([&] { return a.showsLine("2/4") && b.showsLine("2/4"); }));
    }
    // They meet, a chooses the domain, both mark ready: both battles loaded.
    void openOnlineBattle(OnlineGame& a, OnlineGame& b, const std::string& domain)
    {
        meet(a, b);
        ASSERT_TRUE(a.touchLine(domain));
        ASSERT_TRUE(until([&] { return b.showsLine("domain: " + domain); }));
        ASSERT_TRUE(a.touchLine("ready"));
        ASSERT_TRUE(b.touchLine("ready"));
        ASSERT_TRUE(until([&] {
            return a.battle() && b.battle() && a.battle()->loaded() && b.battle()->loaded();
        })) << "both players open the battle";
    }
    // As openOnlineBattle, then both battles running (their loading windows closed).
    void startOnlineBattle(OnlineGame& a, OnlineGame& b, const std::string& domain)
    {
        openOnlineBattle(a, b, domain);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(until([&] { return !a.battle()->pause && !b.battle()->pause; })) << "both battles start";
    }
    // A bare client of the relay (no game), serviced with the games.
    testsupport::TestClient& addClient(const std::string& name)
    {
        clients_.push_back(std::make_unique<testsupport::TestClient>(relay.port(), name, relay.options()));
        return *clients_.back();
    }
    // A bare client in a room of its own, named after it.
    testsupport::TestClient& clientInOwnRoom(const std::string& name)
    {
        testsupport::TestClient& c = addClient(name);
        c->connectToRegion("EU");
        EXPECT_TRUE(until([&] { return c->isInLobby(); })) << name << " did not reach the lobby";
        c->createRoom(name, {});
        EXPECT_TRUE(until([&] { return c->isJoinedToRoom(); })) << name << " made no room";
        return c;
    }

    engine::QuietLog quiet;
    engine::LogCapture log;
    testsupport::TestRelay relay;
    bool relayAnswers = true;           // false: the relay is not serviced, as if it hung
    std::function<void()> alsoService;  // more of the network (a hop between a game and the relay)
    std::set<const OnlineGame*> frozen; // games whose thread hangs: no frame, no client service
    std::vector<std::unique_ptr<OnlineGame>> games_;
    std::vector<std::unique_ptr<testsupport::TestClient>> clients_;
};

} // namespace game::test
