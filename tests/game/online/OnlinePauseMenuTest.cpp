// The pause menu of an online battle, pressed as a player would: the battle cannot stop for
// everyone, so it runs on under the menu; the menu has no restart, and its exit leaves the room.

#include "OnlineGames.h"
#include "game/battle/hives/Hive.h"
#include "game/battle/hud/BattleHud.h"
#include "game/battle/hud/OptionButton.h"

namespace game {
namespace {

using OnlinePauseMenuTest = test::OnlineGames;

// The first hive in node order that the player's own side holds, or null when it holds none, so a
// caller has to check the result before using it.
Hive* ownHive(screenGame& b)
{
    for (const auto& n : b.nodes)
        if (Hive* h = screenGame::asHive(n.get()); h && h->gid == b.player_gid) return h;
    return nullptr;
}

TEST_F(OnlinePauseMenuTest, TheBattleRunsOnUnderTheMenuWhoseExitLeavesTheRoomForTheLobby)
{
    ASSERT_TRUE(relay.started());
    test::OnlineGame& a = add("a");
    test::OnlineGame& b = add("b");
    startOnlineBattle(a, b, "toxic");
    if (HasFatalFailure()) return;
    // Holding the shared pointer keeps the battle, and the hud reference into it, valid while the
    // exit button takes its screen away.
    const std::shared_ptr<screenGame> battle = a.battle();
    BattleHud& hud = battle->hud;

    a.touch(*hud.option_menu_btn);
    ASSERT_TRUE(hud.pause_dark) << "the menu is shown";
    EXPECT_FALSE(battle->pause);
    EXPECT_TRUE(hud.option_exit_btn->isVisible);
    EXPECT_FALSE(hud.option_restart_btn->isVisible) << "an online battle cannot be restarted";
    // A stopped battle would stay at this count until the wait ran out. At 24 frames to a second
    // of battle, 48 more are two seconds.
    const long long shownAt = battle->battleFrames;
    EXPECT_TRUE(until([&] { return battle->battleFrames >= shownAt + 48; })) << "the battle runs on";

    // The world under the menu takes no touch.
    Hive* hive = ownHive(*battle);
    ASSERT_NE(hive, nullptr);
    a.touch(*hive->view);
    EXPECT_FALSE(hive->touchTime.has_value());

    a.touch(*hud.option_menu_btn);
    EXPECT_FALSE(hud.pause_dark) << "the menu button closes the menu again";
    // The same touch at the same spot now lands, so the miss above was the menu's doing and not a
    // wrong position.
    a.touch(*hive->view);
    EXPECT_TRUE(hive->touchTime.has_value()) << "the world takes touches again";

    // The menu was closed above, so it has to be opened again before its exit can be pressed.
    a.touch(*hud.option_menu_btn);
    a.touch(*hud.option_exit_btn);
    ASSERT_TRUE(until([&] { return a.lobby() != nullptr; })) << "the exit leads to the lobby";
    // The room must already be left when the lobby screen appears, so this is checked without a
    // wait, while reaching the service's lobby may take more rounds with the relay.
    EXPECT_FALSE(a.inRoom());
    EXPECT_TRUE(until([&] { return a.inLobby(); })) << "still connected";
    EXPECT_TRUE(until([&] { return b.app.client->myRoomActors().size() == 1; }))
        << "the other player sees the player leave";
    const std::shared_ptr<screenGame> other = b.battle();
    ASSERT_NE(other, nullptr);
    const long long leftAt = other->battleFrames;
    EXPECT_TRUE(until([&] { return other->battleFrames >= leftAt + 48; })) << "the other battle goes on";
}

// The pause flag is read straight after the touch, with no frame between. The frame count then
// shows that no later frame stops the battle either.
TEST_F(OnlinePauseMenuTest, TheHelpWindowLeavesAnOnlineBattleRunning)
{
    ASSERT_TRUE(relay.started());
    test::OnlineGame& a = add("a");
    test::OnlineGame& b = add("b");
    startOnlineBattle(a, b, "jungle");
    if (HasFatalFailure()) return;
    const std::shared_ptr<screenGame> battle = a.battle();
    a.touch(*battle->hud.option_help_btn);
    EXPECT_FALSE(battle->pause);
    const long long openedAt = battle->battleFrames;
    EXPECT_TRUE(until([&] { return battle->battleFrames >= openedAt + 48; }));
}

} // namespace
} // namespace game
