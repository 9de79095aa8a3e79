// Players meeting in the lobby through a real relay: rooms, the room's state machine, the cached
// ready marks and the hand-over to the battle.

#include "OnlineGames.h"
#include "game/battle/end/EndOverlay.h"
#include "game/battle/play/BattleInput.h"
#include "game/battle/play/FrameLoop.h"
#include "game/battle/play/SendCommand.h"
#include "game/battle/squads/Squad.h"
#include "game/online/OnlineSession.h"

#include <gmock/gmock.h>
#include <map>

namespace game {
namespace {

using LobbyTest = test::OnlineGames;
using testing::Contains;
using testing::HasSubstr;
using testing::Not;

// Reduces a squad's road to the ids of its steps. The two battles hold separate objects, so ids
// are what can be compared between them. A squad with no path gives an empty list.
std::vector<std::string> pathIds(const Squad& s)
{
    std::vector<std::string> ids;
    for (const PathStep& step : s.path) ids.push_back(step.id);
    return ids;
}

TEST_F(LobbyTest, TwoPlayersChooseToxicMarkReadyAndPlayOneBattleExchangingSends)
{
    ASSERT_TRUE(relay.started());
    test::OnlineGame& a = add("a", kLobbysOwnName);
    test::OnlineGame& b = add("b");
    meet(a, b);
    // An ASSERT that fails inside a helper such as meet only returns from that helper. Without
    // this check the test would run on with players who never met.
    ASSERT_FALSE(HasFatalFailure());
    // a was added with kLobbysOwnName rather than a literal name, so only the pattern can be
    // checked. The regex has to match the whole name.
    EXPECT_THAT(a.name(), testing::MatchesRegex("Player [0-9]+"));
    for (test::OnlineGame* g : {&a, &b}) {
        EXPECT_TRUE(g->showsLine("name: " + a.name()));
        EXPECT_TRUE(g->showsLine("state: creating"));
        EXPECT_TRUE(g->showsLine(a.name() + ", " + b.name()));
    }
    EXPECT_TRUE(isCreator(a.app));
    EXPECT_FALSE(isCreator(b.app));

    ASSERT_TRUE(a.touchLine("toxic"));
    ASSERT_TRUE(until([&] { return b.showsLine("domain: toxic"); }));
    ASSERT_TRUE(a.touchLine("ready"));
    // "(+)" after a name is the ready mark. Only a has touched "ready" so far, so b's own name
    // must still stand without it.
    ASSERT_TRUE(until([&] { return b.showsLine(a.name() + "(+), " + b.name()); }))
        << "the ready mark reaches the other member";
    ASSERT_TRUE(b.touchLine("ready"));
    // A battle can be there before it has loaded, so both are waited for. The pointers are tested
    // first, as the lambda also runs while a player is still in the lobby.
    ASSERT_TRUE(until([&] {
        return a.battle() && b.battle() && a.battle()->loaded() && b.battle()->loaded();
    })) << "both players open the battle";

    const auto battleA = a.battle(), battleB = b.battle();
    EXPECT_EQ(battleA->map_name, battleB->map_name);
    // The lobby may pick any toxic map that has sides 1 and 2, so the test checks membership in
    // that list instead of one map name.
    const std::vector<std::string> fit = mapsWithEverySide(a.app, "toxic", {1, 2});
    EXPECT_THAT(fit, Contains(battleA->map_name));
    EXPECT_EQ(battleA->player_gid, 1);
    EXPECT_EQ(battleB->player_gid, 2);
    for (const auto& battle : {battleA, battleB}) {
        EXPECT_TRUE(battle->multiplayer);
        EXPECT_FALSE(battle->ai);
        for (const GamePlayer& side : battle->game_players) EXPECT_FALSE(side.ai);
    }
    // Both games write to the same captured log, so one line from each makes two.
    EXPECT_EQ(log.count("lobby: the room is ready: the battle opens on"), 2u);

    Squad* sent = nullptr;
    BattleNode* target = nullptr;
    // The battles run separately, so the squad is looked up by id in the other one and must stand
    // on the same hive there. It must also be alive, idle and of side 1, the side a plays. The
    // target is another hive with a path of at least two ids. The loops do not stop at the first
    // match, so the last one counts, and sent and target are set together so that they belong to
    // the same match.
    for (const auto& s : battleA->units)
        if (const Squad* twin = battleB->getUnitByID(s->_id); twin && twin->hive && s->gid == 1 && !s->dead &&
                                                              s->hive && s->act == "idle" &&
                                                              twin->hive->_id == s->hive->_id)
            for (const auto& n : battleA->nodes)
                if (screenGame::asHive(n.get()) && n.get() != s->hive.get() &&
                    battleA->pathGraf.findPath(s->hive->_id, n->_id).ids.size() >= 2)
                    sent = s.get(), target = n.get();
    ASSERT_TRUE(sent && target) << "a squad of side 1, on the same hive in both battles, with a road";
    // The id is kept because b's battle has its own object for this squad; the pointer in sent is
    // good for battleA alone.
    const std::string id = sent->_id;
    issueSend(*battleA, *sent, *target);
    // Both battles apply the send at the same frame and set the squad off on the same road.
    std::map<const screenGame*, std::vector<std::string>> roads;
    ASSERT_TRUE(until([&] {
        // The battles may set the squad off in different rounds of this wait, so each road is
        // stored when it is first seen. The count check keeps a later look from replacing it, and
        // the wait ends when both battles have an entry.
        for (const auto& battle : {battleA, battleB}) {
            const Squad* there = battle->getUnitByID(id);
            if (there && !there->path.empty() && !roads.count(battle.get()))
                roads[battle.get()] = pathIds(*there);
        }
        return roads.size() == 2;
    }));
    EXPECT_FALSE(roads[battleA.get()].empty());
    EXPECT_EQ(roads[battleA.get()], roads[battleB.get()]);
    // The send was issued in battleA alone, so its presence in battleB shows that it travelled
    // through the relay. Exactly one entry also means that a did not apply its own command a
    // second time when it came back.
    ASSERT_EQ(battleA->commands.applied.size(), 1u);
    EXPECT_EQ(battleA->commands.applied, battleB->commands.applied);
}

TEST_F(LobbyTest, AJoinWithNoRoomCreatesOneAndAloneItNeverLeavesCreating)
{
    ASSERT_TRUE(relay.started());
    test::OnlineGame& a = add("a");
    enterLobby(a);
    a.touch(*a.lobby()->join_btn);
    ASSERT_TRUE(until([&] { return a.showsLine("1/4"); }));
    EXPECT_EQ(a.app.client->myRoom().name, a.name()) << "the room is named after the joiner";
    EXPECT_TRUE(a.showsLine("state: creating"));
    EXPECT_FALSE(a.lobby()->create_btn->isVisible);

    ASSERT_TRUE(a.touchLine("toxic"));
    // That something does not happen cannot be waited for with until. The games run on for a while
    // instead, so a wrong change of state or map would have time to show.
    settle();
    EXPECT_TRUE(a.showsLine("domain: toxic"));
    EXPECT_TRUE(a.showsLine("state: creating"));
    EXPECT_TRUE(a.showsLine("map: nil"));
    EXPECT_FALSE(a.showsLine("ready")) << "alone, there is nobody to be ready with";

    // A new room starts from nothing: the domain chosen in the last one is gone.
    ASSERT_TRUE(a.touchLine("exit"));
    // The lobby's buttons are needed next, so it is not enough that the room is left: create_btn
    // must be visible again before it is touched.
    ASSERT_TRUE(until([&] { return a.inLobby() && a.lobby()->create_btn->isVisible; }));
    EXPECT_TRUE(a.roomLines().empty());
    a.touch(*a.lobby()->create_btn);
    ASSERT_TRUE(until([&] { return a.showsLine("state: creating"); }));
    EXPECT_TRUE(a.showsLine("domain: nil"));
}

TEST_F(LobbyTest, ALaterJoinerSeesEarlierReadyMarksAndAPlayerInTheMenuIsWaitedFor)
{
    ASSERT_TRUE(relay.started());
    test::OnlineGame& a = add("a");
    test::OnlineGame& b = add("b");
    test::OnlineGame& c = add("c");
    // All three are in the lobby before the room exists, but they enter it one at a time. That
    // fixes the order of the names in the member line: a, b, c.
    for (test::OnlineGame* g : {&a, &b, &c}) enterLobby(*g);
    a.touch(*a.lobby()->create_btn);
    ASSERT_TRUE(until([&] { return a.inRoom(); }));
    b.touch(*b.lobby()->join_btn);
    ASSERT_TRUE(until([&] { return b.showsLine("2/4"); }));
    ASSERT_TRUE(b.touchLine("ready"));
    // Waiting until a shows b's mark proves that the event has already gone through the relay. c
    // joins only after that, so it cannot have got the mark as a live event.
    ASSERT_TRUE(until([&] { return a.showsLine(a.name() + ", " + b.name() + "(+)"); }));

    c.touch(*c.lobby()->join_btn);
    ASSERT_TRUE(until([&] { return c.showsLine(a.name() + ", " + b.name() + "(+), " + c.name()); }))
        << "the cached ready mark reaches the later joiner";

    // c leaves for the menu without marking ready: it stays in the room and is waited for.
    c.touch(*c.lobby()->menu_btn);
    ASSERT_TRUE(until([&] { return c.screen() && c.screen()->name == "menu"; }));
    EXPECT_TRUE(c.inRoom());
    ASSERT_TRUE(a.touchLine("toxic"));
    ASSERT_TRUE(until([&] { return a.showsLine("domain: toxic"); }));
    ASSERT_TRUE(a.touchLine("ready"));
    // By now the domain is chosen and a and b are both ready; c's mark is the only thing lacking.
    // If members in the menu were not counted, the room would get a map and turn ready during this
    // time.
    settle(120);
    EXPECT_TRUE(a.showsLine("3/4"));
    EXPECT_TRUE(a.showsLine("state: creating"));
    EXPECT_TRUE(a.showsLine("map: nil"));
    EXPECT_TRUE(a.lobby() && b.lobby());

    // Back through the menu's "multiplayer", c is still in the room and can mark ready.
    show_lobby(c.app);
    // The lobby screen is tested first because the switch from the menu takes some frames. "3/4"
    // then shows that c came back to the same room and not to an empty lobby.
    ASSERT_TRUE(until([&] { return c.lobby() && c.showsLine("3/4"); })) << "c came back outside the room";
    EXPECT_TRUE(c.inRoom());
    ASSERT_TRUE(c.touchLine("ready"));
    EXPECT_TRUE(until([&] { return a.battle() && b.battle() && c.battle(); })) << "the three play";
}

// Each player leaves the end of the battle by the taps of its end screen (the second leads out).
TEST_F(LobbyTest, AfterAnOnlineBattleBothAreBackInTheLobbyConnectedAndMeetAgain)
{
    ASSERT_TRUE(relay.started());
    test::OnlineGame& a = add("a");
    test::OnlineGame& b = add("b");
    startOnlineBattle(a, b, "toxic");
    ASSERT_FALSE(HasFatalFailure());
    // The two battles are ended with opposite flags, so the way back to the lobby is tried with
    // both values.
    ASSERT_TRUE(endGame(*a.battle(), true));
    ASSERT_TRUE(endGame(*b.battle(), false));

    for (test::OnlineGame* g : {&a, &b}) {
        SCOPED_TRACE(g->name());
        // end_mc does not exist at once, hence the null test. The taps wait until it has faded in,
        // so that both reach a finished end screen.
        ASSERT_TRUE(until([&] { return g->battle()->end_mc && g->battle()->end_mc->fadedIn(); }));
        for (int taps = 0; taps < 2; ++taps) g->rt.tap(g->rt.width() / 2, g->rt.height() / 2);
        ASSERT_TRUE(until([&] { return g->lobby() != nullptr; })) << "the end screen leads to the lobby";
        // The lobby screen and the relay's lobby are two different things: the screen can be open
        // while the client is still leaving the room. The buttons are checked only when both are
        // reached.
        ASSERT_TRUE(until([&] { return g->inLobby(); }))
            << "not in the service's lobby: disconnected, or still in the room";
        EXPECT_THAT(g->actorLines(), Contains("online: true"));
        EXPECT_TRUE(g->lobby()->create_btn->isVisible && g->lobby()->join_btn->isVisible);
        EXPECT_TRUE(g->lobby()->connect_btn->removed()) << "connected already: no connect button";
        EXPECT_TRUE(g->roomLines().empty()) << "the room of the battle played is left";
    }
    // The relay's own list is the proof that both members left. Had one stayed behind, the room
    // would still be here.
    EXPECT_TRUE(relay.server().rooms().empty());

    // A new room starts from nothing, and the second battle plays as the first.
    a.touch(*a.lobby()->create_btn);
    ASSERT_TRUE(until([&] { return a.inRoom(); }));
    b.touch(*b.lobby()->join_btn);
    ASSERT_TRUE(until([&] { return a.showsLine("2/4") && b.showsLine("2/4"); }));
    for (test::OnlineGame* g : {&a, &b}) {
        EXPECT_TRUE(g->showsLine("state: creating"));
        EXPECT_TRUE(g->showsLine("domain: nil"));
        EXPECT_TRUE(g->showsLine(a.name() + ", " + b.name())) << "no ready mark of the last room";
    }
    ASSERT_TRUE(a.touchLine("jungle"));
    ASSERT_TRUE(until([&] { return b.showsLine("domain: jungle"); }));
    ASSERT_TRUE(a.touchLine("ready"));
    ASSERT_TRUE(b.touchLine("ready"));
    ASSERT_TRUE(until([&] {
        return a.battle() && b.battle() && a.battle()->loaded() && b.battle()->loaded() &&
               !a.battle()->pause && !b.battle()->pause;
    })) << "the second battle opens on both";
    EXPECT_EQ(a.battle()->map_name, b.battle()->map_name);
    EXPECT_THAT(mapsWithEverySide(a.app, "jungle", {1, 2}), Contains(a.battle()->map_name));
    // a's frame count serves as the start for both battles. If a stands at frame 10, both must get
    // past frame 58, so neither may stall while the other runs on.
    const long long startedAt = a.battle()->battleFrames;
    EXPECT_TRUE(until([&] {
        return a.battle()->battleFrames > startedAt + 48 && b.battle()->battleFrames > startedAt + 48;
    })) << "both run in step";
    EXPECT_EQ(log.count("online: turn of actor"), 0u) << "a turn of the first battle reached the second";
    EXPECT_EQ(log.count("who is not in the battle"), 0u);
}

// b marked ready and went to the menu; the room got ready while b was in the menu, or while the
// curtain to it still covered the lobby. Either way b's battle opens once b comes back.
TEST_F(LobbyTest, APlayerReadyInTheMenuWhenTheRoomGotReadyPlaysOnComingBack)
{
    ASSERT_TRUE(relay.started());
    for (const bool duringTheSwitch : {false, true}) {
        SCOPED_TRACE(duringTheSwitch ? "during the switch to the menu" : "in the menu");
        // The second pass adds a new pair with names of their own, since the first pair is still
        // playing on the same relay. b joins second in each pass, so it is side 2 both times.
        test::OnlineGame& a = add(duringTheSwitch ? "a2" : "a");
        test::OnlineGame& b = add(duringTheSwitch ? "b2" : "b");
        meet(a, b);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(a.touchLine("toxic"));
        ASSERT_TRUE(b.touchLine("ready"));
        // b's mark must have reached a before b leaves the lobby. From here a's mark is the only
        // one lacking, so the moment a touches "ready" decides which of the two cases is played.
        ASSERT_TRUE(until([&] { return a.showsLine(a.name() + ", " + b.name() + "(+)"); }));
        b.touch(*b.lobby()->menu_btn);
        if (duringTheSwitch) {
            ASSERT_TRUE(a.touchLine("ready"));
            // The state is read from b's session data and not from its screen, because the curtain
            // is already closing. The lobby must still be there at this moment, or this pass would
            // only repeat the other case.
            ASSERT_TRUE(until([&] { return b.app.online.room.state == "ready"; }));
            ASSERT_TRUE(b.lobby()) << "the room got ready only after the switch";
        }
        ASSERT_TRUE(until([&] { return b.screen() && b.screen()->name == "menu"; }));
        if (!duringTheSwitch) ASSERT_TRUE(a.touchLine("ready"));
        ASSERT_TRUE(until([&] { return a.battle() != nullptr; }));

        show_lobby(b.app);
        ASSERT_TRUE(until([&] { return b.battle() && b.battle()->loaded(); })) << "b stays in the lobby";
        EXPECT_EQ(b.battle()->map_name, a.battle()->map_name);
        EXPECT_EQ(b.battle()->player_gid, 2);
        EXPECT_TRUE(until([&] { return !a.battle()->pause && !b.battle()->pause; })) << "both battles start";
    }
}

TEST_F(LobbyTest, MembersNamedLikeTheRoomAllActAsItsCreator)
{
    ASSERT_TRUE(relay.started());
    test::OnlineGame& a = add("a", "Player 1");
    test::OnlineGame& b = add("b", "Player 1");
    meet(a, b);
    // a made the room and b only joined it, but the room is named after a and both players have
    // that same name. The creator is told by name, so the answer is yes for both.
    EXPECT_TRUE(isCreator(a.app));
    EXPECT_TRUE(isCreator(b.app));
}

// A bare client stands for a member whose game writes what it likes into the room.
TEST_F(LobbyTest, TheBattleOpensOnlyOnceAndOnlyForAPlayerWhoWasReady)
{
    ASSERT_TRUE(relay.started());
    test::OnlineGame& a = add("a");
    enterLobby(a);
    a.touch(*a.lobby()->create_btn);
    ASSERT_TRUE(until([&] { return a.inRoom(); }));
    // x has no game behind it: nothing marks it ready or checks what it writes. The test itself
    // makes each of its steps, from connecting to setting properties.
    testsupport::TestClient& x = addClient("x");
    x->connectToRegion("EU");
    ASSERT_TRUE(until([&] { return x->isInLobby(); }));
    x->joinRandomRoom();
    ASSERT_TRUE(until([&] { return a.showsLine("2/4"); }));

    // Wrong kinds are not copied; a map of another domain is not taken.
    x->setRoomProperty("domain", std::string("desert"));
    x->setRoomProperty("playerCount", std::string("4"));
    settle();
    EXPECT_TRUE(a.showsLine("domain: nil"));
    EXPECT_TRUE(a.showsLine("2/4"));
    x->setRoomProperty("domain", std::string("toxic"));
    x->setRoomProperty("map", std::string("map1"));
    // x writes the domain before the map, so the map is judged against toxic. Once the domain
    // shows, the extra settle gives the map, sent just after it, time to arrive and be refused.
    ASSERT_TRUE(until([&] { return a.showsLine("domain: toxic"); }));
    settle();
    EXPECT_TRUE(a.showsLine("map: nil")) << "map1 is a jungle map";

    x->setRoomProperty("map", std::string("map5"));
    x->setRoomProperty("state", std::string("ready"));
    ASSERT_TRUE(until([&] { return a.showsLine("state: ready"); }));
    settle();
    EXPECT_TRUE(a.lobby()) << "a player who never marked ready stays in the lobby";
    // The count of one shows that the refusal is logged when the state turns ready and not again
    // in the frames that follow.
    EXPECT_EQ(log.count("this player is not"), 1u);

    // The room is ready already, so a's own mark is now what opens the battle; no new change of
    // the room is needed.
    ASSERT_TRUE(a.touchLine("ready"));
    ASSERT_TRUE(until([&] { return a.battle() != nullptr; }));
    EXPECT_EQ(a.battle()->map_name, "map5");
    // The state goes back and forth so that a meets a second change to "ready" while its battle is
    // open. A hand-over tied to that change alone would open another battle and log a second line.
    x->setRoomProperty("state", std::string("creating"));
    x->setRoomProperty("state", std::string("ready"));
    settle();
    EXPECT_EQ(log.count("the battle opens on"), 1u) << "the hand-over happens once";
}

TEST_F(LobbyTest, WithNoMapForEveryActorNumberTheRoomStaysCreatingAndSaysWhy)
{
    ASSERT_TRUE(relay.started());
    test::OnlineGame& a = add("a");
    enterLobby(a);
    a.touch(*a.lobby()->create_btn);
    ASSERT_TRUE(until([&] { return a.inRoom(); }));
    // Members come and go, so the next one gets actor number 6 (numbers are never given again).
    for (int i = 0; i < 4; ++i) {
        // a is actor 1 and the four passers take numbers 2 to 5, one after the other, which leaves
        // 6 for z.
        testsupport::TestClient& passer = addClient("passer");
        passer->connectToRegion("EU");
        ASSERT_TRUE(until([&] { return passer->isInLobby(); }));
        passer->joinRandomRoom();
        ASSERT_TRUE(until([&] { return passer->isJoinedToRoom(); }));
        passer->leaveRoom();
        // Each passer must be out again before the next one comes. a's "1/4" confirms that the
        // relay has told the room of it.
        ASSERT_TRUE(until([&] { return passer->isInLobby() && a.showsLine("1/4"); }));
    }
    testsupport::TestClient& z = addClient("z");
    z->connectToRegion("EU");
    ASSERT_TRUE(until([&] { return z->isInLobby(); }));
    z->joinRandomRoom();
    ASSERT_TRUE(until([&] { return z->isJoinedToRoom() && a.showsLine("2/4"); }));
    ASSERT_EQ(z->myActor().number, 6);
    // z has no lobby screen to touch, so it raises the event itself. Without its mark the room
    // would just wait for z, and the search for a map with sides 1 and 6 would not be reached.
    z->raiseEvent(EVENT_PLAYER_STATE, {std::string("ready")}, true);

    ASSERT_TRUE(a.touchLine("toxic"));
    ASSERT_TRUE(until([&] { return a.showsLine("domain: toxic"); }));
    ASSERT_TRUE(a.touchLine("ready"));
    ASSERT_TRUE(until([&] { return a.showsLine("no toxic map has a side for every player"); }));
    settle();
    EXPECT_TRUE(a.showsLine("state: creating"));
    EXPECT_TRUE(a.showsLine("map: nil"));
    EXPECT_TRUE(a.lobby());
}

TEST_F(LobbyTest, ARoomWhoseBattleHasBegunTakesNoJoinerAndLeavesTheList)
{
    ASSERT_TRUE(relay.started());
    test::OnlineGame& a = add("a");
    test::OnlineGame& b = add("b");
    openOnlineBattle(a, b, "toxic");
    ASSERT_FALSE(HasFatalFailure());

    test::OnlineGame& c = add("c");
    enterLobby(c);
    // The room list comes from the relay, so c gets time to receive it. An empty list read too
    // early would pass the loop below without proving anything.
    settle();
    for (const engine::wire::RoomInfo& listed : c.app.client->roomList())
        EXPECT_NE(listed.name, a.name()) << "the room of a running battle is still listed";
    // c's join finds no room that takes it, so it falls back to making one, as for a player who is
    // alone on the relay.
    c.touch(*c.lobby()->join_btn);
    ASSERT_TRUE(until([&] { return c.showsLine("1/4"); }));
    EXPECT_EQ(c.app.client->myRoom().name, c.name()) << "with no open room, the join made one";
    const auto rooms = relay.server().rooms();
    ASSERT_EQ(rooms.size(), 2u);
    EXPECT_EQ(rooms[0].actors, (std::vector<int>{1, 2})) << "nobody joined the running battle";
    // Both flags matter: a room that is not open takes no joiner, and one that is not visible is
    // left out of the list.
    EXPECT_FALSE(rooms[0].open || rooms[0].visible);
    EXPECT_TRUE(rooms[1].open && rooms[1].visible);
}

// x made the room and wrote a ready state into it without closing it, as a game of an older
// version, or a forger, would. A passer used up actor number 2.
TEST_F(LobbyTest, AJoinerReadsTheRoomBeforeWritingAndPlaysNoMapWithoutItsSide)
{
    ASSERT_TRUE(relay.started());
    testsupport::TestClient& x = addClient("x");
    testsupport::TestClient& passer = addClient("passer");
    for (testsupport::TestClient* t : {&x, &passer}) (*t)->connectToRegion("EU");
    // x must be in the relay's lobby before it can create a room, and the passer joins only once
    // that room exists.
    ASSERT_TRUE(until([&] { return x->isInLobby() && passer->isInLobby(); }));
    x->createRoom("x", {});
    ASSERT_TRUE(until([&] { return x->isJoinedToRoom(); }));
    passer->joinRandomRoom();
    ASSERT_TRUE(until([&] { return passer->isJoinedToRoom(); }));
    passer->leaveRoom();
    for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
             {"domain", "toxic"}, {"map", "map5"}, {"state", "ready"}})
        x->setRoomProperty(key, value);
    x->raiseEvent(EVENT_PLAYER_STATE, {std::string("ready")}, true);
    settle();
    // x's own writes have settled by now. Counting here limits the loop below to the changes that
    // x hears after c comes in.
    const std::size_t changesBefore = x.propertyChanges.size();

    test::OnlineGame& c = add("c");
    enterLobby(c);
    c.touch(*c.lobby()->join_btn);
    ASSERT_TRUE(until([&] { return c.showsLine("state: ready"); }));
    // x is actor 1 and the passer used up 2, so c becomes 3, the side map5 does not have.
    EXPECT_EQ(c.app.client->myActor().number, 3);
    settle();
    EXPECT_EQ(relay.server().rooms()[0].properties.at("state"), engine::wire::Value(std::string("ready")))
        << "the joiner wrote the state before it had read it";
    // The property checked above could have been overwritten and then put back. The list of
    // changes would still hold such a short-lived write.
    for (std::size_t i = changesBefore; i < x.propertyChanges.size(); ++i)
        EXPECT_FALSE(x.propertyChanges[i].count("state")) << "the owner heard a state from the joiner";

    ASSERT_TRUE(c.touchLine("ready"));
    settle();
    EXPECT_FALSE(c.battle()) << "map5 has no side 3";
    EXPECT_EQ(log.count("status ready, map map5 without a side for it): no battle is opened"), 1u);
}

// x wrote values the game does not take into its room; a joiner says so once per value.
TEST_F(LobbyTest, AJoinerLogsEachRoomValueItCannotTakeOnce)
{
    ASSERT_TRUE(relay.started());
    testsupport::TestClient& x = clientInOwnRoom("x");
    for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
             {"domain", "desert"}, {"state", "waiting"}, {"map", "map5"}})
        x->setRoomProperty(key, value);
    // The values are in the room before c joins, so c meets them when it first reads the room and
    // not as later changes.
    settle();

    test::OnlineGame& c = add("c");
    enterLobby(c);
    c.touch(*c.lobby()->join_btn);
    ASSERT_TRUE(until([&] { return c.inRoom(); }));
    // c keeps running with the refused values still in the room. A line written at every look at
    // them would push the counts past one.
    settle();
    for (const std::string key : {"domain", "state"})
        EXPECT_EQ(log.count("room property " + key + " has a value that is not taken; ignored"), 1u) << key;
    EXPECT_EQ(log.count("room property map has a value that is not taken; ignored"), 1u)
        << "map5 is no map of a domain the room has";
}

// The relay stops answering while a join is under way, then answers once the game gave up.
TEST_F(LobbyTest, AJoinWithoutAnswerIsGivenUpAfterTenSecondsAndItsLateRoomLeft)
{
    ASSERT_TRUE(relay.started());
    // x's open room gives the join something to find once the relay answers again; without it no
    // late entry into a room could be seen.
    testsupport::TestClient& x = clientInOwnRoom("x");
    test::OnlineGame& a = add("a");
    enterLobby(a);

    relayAnswers = false;
    a.touch(*a.lobby()->join_btn);
    EXPECT_FALSE(a.lobby()->join_btn->isVisible);
    // The timer counts milliseconds. The join must be given up no sooner than 10000 after the
    // touch, and the 500 above that leave room for the frames in which it is noticed.
    const double pressedAt = a.rt.systemTimer();
    ASSERT_TRUE(until([&] { return a.lobby()->join_btn->isVisible; })) << "the game waits for good";
    EXPECT_GE(a.rt.systemTimer() - pressedAt, 10000);
    EXPECT_LT(a.rt.systemTimer() - pressedAt, 10500);
    EXPECT_THAT(a.actorLines(), Contains("no answer from the relay in 10 s: try again"));
    EXPECT_TRUE(a.lobby()->create_btn->isVisible);

    relayAnswers = true;
    // x sits in the room and hears both events: the late join puts the game in, and the game,
    // which no longer wants it, goes out again.
    ASSERT_TRUE(until([&] { return x.joined.size() == 1 && x.left.size() == 1; }))
        << "the relay put the game in x's room, and the game left it";
    settle();
    EXPECT_TRUE(a.inLobby());
    EXPECT_TRUE(a.roomLines().empty());
    EXPECT_EQ(relay.server().rooms()[0].actors, std::vector<int>{1});
}

class SmallRelayLobbyTest : public test::OnlineGames
{
protected:
    // Static because its result is an argument of the base class constructor, which runs before
    // any member of this object exists. It changes just the two limits and keeps the other options
    // of the fast test relay.
    static relay::RelayOptions small()
    {
        relay::RelayOptions o = testsupport::fastGamesRelayOptions();
        o.maxRooms = 1;
        o.maxClients = 2;
        return o;
    }
    SmallRelayLobbyTest() : OnlineGames(small()) {}
};

TEST_F(SmallRelayLobbyTest, TheRelaysRefusalsAreLinesOfTheLobby)
{
    ASSERT_TRUE(relay.started());
    test::OnlineGame& a = add("a");
    test::OnlineGame& b = add("b");
    enterLobby(a);
    enterLobby(b);
    a.touch(*a.lobby()->create_btn);
    ASSERT_TRUE(until([&] { return a.inRoom(); }));
    b.touch(*b.lobby()->create_btn);
    // A refused create brings b back to the lobby, with the reason as the newest line. The empty
    // test comes before back(), which must not be called on an empty list.
    ASSERT_TRUE(until([&] {
        return b.inLobby() && !b.actorLines().empty() &&
               b.actorLines().back() == "the relay has no place for another room";
    }));
    EXPECT_TRUE(b.lobby()->join_btn->isVisible);
    // The limit of one room stops new rooms, not new members, so b can still join a's.
    b.touch(*b.lobby()->join_btn);
    ASSERT_TRUE(until([&] { return b.showsLine("2/4"); }));
    EXPECT_THAT(b.actorLines(), Not(Contains("the relay has no place for another room")))
        << "a room clears it";

    // c is the third client on a relay that takes two. It cannot go through enterLobby like the
    // others, since it never gets into the relay's lobby, so the test opens the screen and touches
    // connect_btn step by step.
    test::OnlineGame& c = add("c");
    ASSERT_TRUE(until([&] { return c.screen() && c.screen()->name == "menu"; }));
    show_lobby(c.app);
    ASSERT_TRUE(until([&] { return c.lobby() != nullptr; }));
    c.touch(*c.lobby()->connect_btn);
    ASSERT_TRUE(until([&] {
        return !c.actorLines().empty() && c.actorLines().back() == "the relay is full: trying again";
    }));
    EXPECT_FALSE(c.inLobby());
}

} // namespace
} // namespace game
