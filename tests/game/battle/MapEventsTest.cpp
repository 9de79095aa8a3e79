// The scripted events of the campaign maps, built on the shipped maps: the falling sign of map19,
// the boss and ship of map36, the octopus of map44, the virus of map25, the waiting flyer of map5,
// and what happens when a map lacks its event's nodes or the event is cancelled.

#include "game/battle/events/MapEvents.h"

#include "SceneryFixture.h"
#include "engine/files/AtomicFile.h"
#include "game/battle/events/BossAndShip.h"
#include "game/battle/events/FallingSign.h"
#include "game/battle/events/Octopus.h"
#include "game/battle/hives/Hive.h"
#include "game/battle/hud/BattleHud.h"
#include "game/battle/play/BattleCommands.h"
#include "game/battle/play/FrameLoop.h"
#include "game/battle/props/BattleScenery.h"
#include "game/lib/ombrelHelper.h"
#include "game/shell/App.h"

#include <cmath>
#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

namespace game {
namespace {

class MapEventsTest : public SceneryFixture
{
protected:
    // The shipped map on the stage, as the scene switcher shows it. The computer sides' restraint for
    // beginners is lifted so that their decisions do not wait on the player.
    std::shared_ptr<screenGame> play(const std::string& map)
    {
        auto battle = openScenery(map);
        rt.stage().insert(0, battle);
        battle->ai_retard = false;
        return battle;
    }
    template <class Event> static Event* eventOf(screenGame& b)
    {
        return dynamic_cast<Event*>(b.scenery.event.get());
    }
    static Hive& hive(screenGame& b, const std::string& id) { return *screenGame::asHive(b.node(id)); }
    void tapAt(const engine::DisplayObject& object)
    {
        const engine::Point p = object.localToContent(0, 0);
        rt.tap(p.x, p.y);
    }
    // Hives 1, 2, 12 and 13 of map19, whose single owner lets a tap bring the sign down.
    static void giveTheFourTowers(screenGame& b, int side)
    {
        for (const char* id : {"1", "2", "12", "13"}) hive(b, id).gid = side;
    }
    void kill(Squad& s) { s.takeDamage(s.nano + 1000, dmg_type_true, "", true, nullptr); }
    // The shipped map's document, to store an edited copy of; null when it cannot be read.
    nlohmann::json shippedMap(const std::string& map) const
    {
        const auto text = engine::readWholeFile(app.resourcesDir / "maps" / (map + ".json"));
        return text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    }
};

// ---- map19: the falling sign ----

struct SignCase
{
    const char* name;
    // In the order of the ids array in the test; 0 stands for a neutral hive.
    int sides[4]; // owners of hives 1, 2, 12 and 13
    bool falls;
};

// MapEventsTest already brings testing::Test with it, so the parameter comes from
// WithParamInterface; TestWithParam would add a second copy of that base.
class FallingSignTest : public MapEventsTest, public testing::WithParamInterface<SignCase>
{
};

TEST_P(FallingSignTest, ATapMakesTheSignFallOnlyWhenHives1_2_12And13ShareASide)
{
    const SignCase& c = GetParam();
    auto b = play("map19");
    FallingSign* sign = eventOf<FallingSign>(*b);
    ASSERT_TRUE(sign) << "map19 builds its sign";
    const char* ids[] = {"1", "2", "12", "13"};
    for (int i = 0; i < 4; ++i) hive(*b, ids[i]).gid = c.sides[i];
    auto group = sign->sign.lock();
    ASSERT_TRUE(group);
    const double hangingY = group->y;
    auto flashing = std::dynamic_pointer_cast<engine::Group>(sign->flashing.lock());
    ASSERT_TRUE(flashing && flashing->numChildren() == 1);
    int flashes = 0;
    for (int tap = 0; tap < 3; ++tap) {
        tapAt(*group);
        flashes += flashing->child(0)->fillEffect != nullptr;
        frames(4); // a flash lasts 100 ms
    }
    EXPECT_EQ(flashes, c.falls ? 1 : 3) << "every tap flashes the sign until it falls, none after";
    EXPECT_EQ(std::count_if(b->commands.applied.begin(), b->commands.applied.end(),
                            [](const BattleCommand& command) { return command.kind == "sign"; }),
              3)
        << "every tap is a battle command";
    EXPECT_EQ(sign->fallen, c.falls);
    EXPECT_EQ(app.physics->hasBody(sign->signBody), c.falls);
    frames(24);
    if (c.falls) {
        EXPECT_GT(group->y, hangingY + 50) << "a second after the tap it is on its way down";
        EXPECT_TRUE(b->hooks.turnMapEvent) << "from now on it crushes";
    } else {
        EXPECT_EQ(group->y, hangingY);
        EXPECT_FALSE(b->hooks.turnMapEvent);
    }
}

// Four neutral hives count as sharing a side. Three hives of side 1 and a neutral one do not, so
// neutral is treated as a side of its own.
INSTANTIATE_TEST_SUITE_P(Sides, FallingSignTest,
                         testing::Values(SignCase{"AllNeutral", {0, 0, 0, 0}, true},
                                         SignCase{"AllOfSide2", {2, 2, 2, 2}, true},
                                         SignCase{"TwoSidesOwnSome", {1, 2, 0, 0}, false},
                                         SignCase{"OneStillNeutral", {1, 1, 1, 0}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MapEventsTest, TheFallenSignCrushesASquadThatWalksUnderItLater)
{
    auto b = play("map19");
    FallingSign* sign = eventOf<FallingSign>(*b);
    ASSERT_TRUE(sign);
    auto group = sign->sign.lock();
    const engine::Point hanging{group->x, group->y};
    giveTheFourTowers(*b, 1);
    sign->tap();
    ASSERT_TRUE(sign->fallen);
    // Let it come to rest on the floor below.
    double lastY = group->y;
    ASSERT_TRUE(framesUntil(24 * 20, [&] {
        const bool resting = std::abs(group->y - lastY) < 0.01 && group->y > hanging.y + 100;
        lastY = group->y;
        return resting;
    })) << "the sign did not come to rest within 20 s; do the floors lie under it?";

    // A squad of the player's walks along the floor road beneath it.
    Squad& walker = b->addUnit(b->nodePtr(*b->node("26")), "l1", 30, 1);
    const auto held = walker.shared_from_this();
    walker.path = {{"27", nullptr}};
    walker.setTar(b->nodePtr(*b->node("27")));
    walker.setAct("moving");
    walker.setDirByTar();
    const int lost = b->stats.squads_lost;
    const int live = b->countUnitsByGid(1).first;
    std::optional<engine::Point> crushedAt;
    ASSERT_TRUE(framesUntil(24 * 20, [&] {
        if (walker.dead && !crushedAt) crushedAt = engine::Point{walker.x, walker.y};
        return walker.dead;
    })) << "the squad walked from 26 to 27 unharmed";
    EXPECT_EQ(walker.act, "exploded");
    EXPECT_TRUE(hit_test_rec_ex(group->x, group->y, FallingSign::kCrushWidth, FallingSign::kCrushHeight,
                                crushedAt->x, crushedAt->y))
        << "crushed where the sign lies now";
    EXPECT_EQ(walker.view->parent(), b->gfxmc.get()) << "it fades out in the top effect layer";
    EXPECT_EQ(b->stats.squads_lost, lost) << "no damage, no count";
    EXPECT_EQ(b->countUnitsByGid(1).first, live - 1) << "the player's live squads no longer count it";
}

// The boss falls only to the sign: the computer playing the player's side taps it when the story
// says, once the four towers fly one flag (the map starts with one of them neutral), not before.
TEST_F(MapEventsTest, AnAutoplayedBattleTapsTheSignOnceTheFourTowersFlyOneFlag)
{
    app.autoplay = true;
    auto b = play("map19");
    FallingSign* sign = eventOf<FallingSign>(*b);
    ASSERT_TRUE(sign);
    const auto owner = [&](const char* id) { return b->node(id)->gid; };
    ASSERT_EQ(owner("13"), 0);
    frames(24);
    EXPECT_FALSE(sign->fallen) << "not while hive 13 is neutral";
    ASSERT_TRUE(framesUntil(24 * 120, [&] { return sign->fallen; }))
        << "the sign still hangs after two minutes; hive 13 is of side " << owner("13");
    // It fell in the frame in which the last of the four was taken.
    EXPECT_NE(owner("1"), 0);
    for (const char* id : {"2", "12", "13"}) EXPECT_EQ(owner(id), owner("1")) << id;
}

TEST_F(MapEventsTest, TheFallingSignHangsInTheAirWhileTheBattleIsPaused)
{
    auto b = play("map19");
    FallingSign* sign = eventOf<FallingSign>(*b);
    ASSERT_TRUE(sign);
    auto group = sign->sign.lock();
    giveTheFourTowers(*b, 1);
    sign->tap();
    ASSERT_TRUE(sign->fallen);
    frames(6);
    pause_set(*b, true);
    const double pausedAt = group->y;
    frames(48);
    EXPECT_EQ(group->y, pausedAt) << "two paused seconds move nothing";
    pause_set(*b, false);
    frames(6);
    EXPECT_GT(group->y, pausedAt + 5) << "it falls on once the battle runs again";
}

// ---- map36: the boss and the ship ----

TEST_F(MapEventsTest, Map36InTheEditorHasNoBossAndNoShip)
{
    // Has to be set before the map is opened, since that is when the event would be built.
    editor = true;
    auto b = openScenery("map36");
    EXPECT_FALSE(b->scenery.event);
    EXPECT_TRUE(squadsOf(*b, "f5").empty());
    frames(24 * 10);
    EXPECT_EQ(b->gfxLower->numChildren(), 0u);
}

// Kills the boss in mid-air, where its death must count as it would on the ground, then follows
// the ship from its start to its exit and checks that one new boss comes with it.
TEST_F(MapEventsTest, Map36TheFirstBossKilledBeforeItLandsStillBringsTheShip)
{
    auto b = play("map36");
    BossAndShip* event = eventOf<BossAndShip>(*b);
    ASSERT_TRUE(event);
    ASSERT_EQ(squadsOf(*b, "f5").size(), 1u);
    Squad& boss = *squadsOf(*b, "f5").front();
    EXPECT_EQ(boss.act, "fly");
    EXPECT_EQ(boss.y, 0) << "it flies in from the top edge";
    EXPECT_EQ(boss.armor, 200);
    frame();
    ASSERT_EQ(boss.act, "fly") << "still in the air";
    kill(boss);
    frame();
    auto ship = event->ship.lock();
    ASSERT_TRUE(ship) << "its death sends the ship";
    EXPECT_EQ(ship->parent(), b->gfxLower.get());
    // The ship starts 500 beyond 2048, stops at 1024 and leaves to -1000, while its scale has gone
    // from 0.2 to 0.25 by the end.
    EXPECT_EQ(ship->x, 2048 + 500);
    EXPECT_DOUBLE_EQ(ship->xScale, 0.2);
    ASSERT_TRUE(b->hud.radiomc) << "the radio announces the reinforcements";

    // Seven seconds for a trip of six. The exact comparison holds because the move ends on its
    // target value.
    ASSERT_TRUE(framesUntil(24 * 7, [&] { return ship->x == 1024; })) << "the ship arrives in 1000 + 5000 ms";
    EXPECT_EQ(ship->y, 60);
    // Fly-ins from the top edge onto each of the six hives.
    for (const char* id : {"44", "45", "5", "48", "43", "30"}) {
        // A y below 100 tells squads that have just come in at the top edge from ones that were
        // there before. The target is tested for null before its id is read.
        const bool flying = std::any_of(b->units.begin(), b->units.end(), [&](const auto& s) {
            return s->gid == 2 && s->act == "fly" && s->tar && s->tar->_id == id && s->y < 100;
        });
        EXPECT_TRUE(flying) << "no reinforcement flies to " << id;
    }
    // The first boss may still be listed while it is dead, so only living ones are counted.
    std::vector<Squad*> bosses;
    for (Squad* s : squadsOf(*b, "f5"))
        if (!s->dead) bosses.push_back(s);
    ASSERT_EQ(bosses.size(), 1u) << "one second boss: the first boss's death counted once";
    EXPECT_EQ(bosses.front()->armor, 300);
    // The event's own list keeps the dead first boss beside the second.
    EXPECT_EQ(event->bosses.size(), 2u);

    ASSERT_TRUE(framesUntil(24 * 9, [&] { return ship->x == -1000; })) << "it leaves after 2000 + 6000 ms";
    EXPECT_DOUBLE_EQ(ship->xScale, 0.25);
}

TEST_F(MapEventsTest, Map36TheShipsReinforcementsComeAfterSixSecondsOfBattleWhateverTheWallClock)
{
    auto b = play("map36");
    BossAndShip* event = eventOf<BossAndShip>(*b);
    ASSERT_TRUE(event);
    kill(*squadsOf(*b, "f5").front());
    const double died = b->battleMs; // the frame that takes the dead boss away sends the ship
    frame();
    ASSERT_TRUE(event->ship.lock());
    // A slow game: 50 s of wall clock over 100 frames shows the ship arrived, but the battle has
    // run 100 frames only; a pause holds it too.
    for (int i = 0; i < 100; ++i) frame(500);
    b->pause = true;
    for (int i = 0; i < 50; ++i) frame(500);
    b->pause = false;
    EXPECT_EQ(event->bosses.size(), 1u) << "no reinforcement before 6 s of battle";
    ASSERT_TRUE(framesUntil(24 * 3, [&] { return event->bosses.size() == 2; }));
    EXPECT_NEAR(b->battleMs - died, 6000, engine::kFrameMs);
}

// ---- map44: the octopus ----

TEST_F(MapEventsTest, Map44ThePupilMovesOnlyOnceAPointerIsKnown)
{
    auto b = play("map44");
    Octopus* octopus = eventOf<Octopus>(*b);
    ASSERT_TRUE(octopus);
    auto pupil = octopus->pupil.lock();
    ASSERT_TRUE(pupil);
    ASSERT_TRUE(b->hooks.turnMapEvent);
    // Touches give no pointer position.
    rt.touch(engine::TouchPhase::began, 10, 10);
    rt.touch(engine::TouchPhase::ended, 10, 10);
    frames(24);
    EXPECT_EQ(pupil->x, 0);
    EXPECT_EQ(pupil->y, 0);

    // The pointer 100 screen units right of the eye: the pupil goes 100^0.35 units right.
    const double eyeX = Octopus::kEyeX * app.gameScale + b->gamemc->x;
    const double eyeY = Octopus::kEyeY * app.gameScale + b->gamemc->y;
    engine::MouseEvent move;
    move.x = eyeX + 100;
    move.y = eyeY;
    rt.mouse(move);
    frame();
    // 100 to the power 0.35 is about 5.01, so even a distant pointer moves the pupil only a
    // little.
    EXPECT_NEAR(pupil->x, std::pow(100, 0.35), 1e-9);
    EXPECT_NEAR(pupil->y, 0, 1e-9);
    EXPECT_NEAR(pupil->rotation, 0, 1e-9);

    // Straight above it: up, turned a quarter.
    move.x = eyeX;
    move.y = eyeY - 100;
    rt.mouse(move);
    frame();
    EXPECT_NEAR(pupil->x, 0, 1e-9);
    EXPECT_NEAR(pupil->y, -std::pow(100, 0.35), 1e-9);
    // Up is negative y, yet the turn is expected as plus 90.
    EXPECT_NEAR(pupil->rotation, 90, 1e-9);
}

// ---- map25: the virus ----

TEST_F(MapEventsTest, Map25OnlyTheFirstVirusHostGetsTheExtraArmour)
{
    auto b = play("map25");
    auto hosts = squadsOf(*b, "cyclope100");
    ASSERT_EQ(hosts.size(), 1u) << "the strongest squad of side 2 became the virus";
    Squad& first = *hosts.front();
    EXPECT_TRUE(first.ghost);
    ASSERT_EQ(first.cons.size(), 1u);
    EXPECT_EQ(first.cons[0]->act, "armor");
    EXPECT_EQ(first.cons[0]->ttl, 15000);
    EXPECT_EQ(first.cons[0]->power, 200);
    // Taken while the first host lives: its armour less the 200 that the timed effect adds, which
    // is what the next host should have.
    const double plainArmour = first.armor - 200;

    // A second squad of side 2 takes the virus when the first host dies.
    Squad& next = b->addUnit(b->nodePtr(*b->node("10")), "l5", 5, 2);
    const auto held = next.shared_from_this();
    kill(first);
    frame();
    hosts.clear();
    // Looks the new host up by type, so it does not matter which squad of side 2 was chosen, and
    // skips the first one, which may still be listed.
    for (Squad* s : squadsOf(*b, "cyclope100"))
        if (!s->dead) hosts.push_back(s);
    ASSERT_EQ(hosts.size(), 1u) << "the virus passed on";
    EXPECT_TRUE(hosts.front()->cons.empty());
    EXPECT_EQ(hosts.front()->armor, plainArmour);
}

// Stores a copy of the map without side 2's squads as the documents copy, which wins over the
// shipped one. The radio message is the sign that the event ran.
TEST_F(MapEventsTest, Map25WithoutASquadOfSide2OnlyCallsTheVirusContained)
{
    nlohmann::json doc = shippedMap("map25");
    ASSERT_TRUE(doc.is_object());
    nlohmann::json units = nlohmann::json::array();
    for (const auto& u : doc["units"])
        if (u["gid"] != 2) units.push_back(u);
    doc["units"] = units;
    storeText("map25", doc.dump());
    auto b = play("map25");
    EXPECT_TRUE(squadsOf(*b, "cyclope100").empty());
    ASSERT_TRUE(b->hud.radiomc);
    EXPECT_TRUE(b->scenery.event) << "the event stands, with nothing to do";
}

// ---- map5: the flyer that waits for a hit ----

TEST_F(MapEventsTest, Map5TheFlyerWaitsUntilItIsHit)
{
    auto b = play("map5");
    const auto flyers = squadsOf(*b, "f2");
    ASSERT_EQ(flyers.size(), 1u);
    Squad& flyer = *flyers.front();
    EXPECT_TRUE(flyer.airborne && flyer.oneshot);
    EXPECT_THAT(*flyer.restricted, testing::ElementsAre("10", "11", "7", "4"));
    // Fifteen seconds without a hit, as long as the wait allowed below after one, so standing
    // still here is not just slowness.
    frames(24 * 15);
    EXPECT_EQ(flyer.hive->_id, "10");
    EXPECT_FALSE(flyer.tar) << "unhit, it never leaves";

    const DamageSource player{1, 0};
    // A single point of damage from side 1 is enough; the hit counts, not its size.
    flyer.takeDamage(1, dmg_type_normal, "", true, &player);
    ASSERT_TRUE(framesUntil(24 * 15, [&] { return flyer.tar != nullptr; })) << "hit, it flies off";
    EXPECT_THAT(flyer.act, testing::AnyOf("takeoff", "fly"));
    // The permitted hives apart from 10, where it stands now.
    EXPECT_THAT(flyer.tar->_id, testing::AnyOf("11", "7", "4"));
    EXPECT_FALSE(flyer.ready) << "and waits for the next hit";
}

// ---- every scripted map, missing nodes, cancelling ----

TEST_F(MapEventsTest, EveryShippedScriptedMapBuildsItsEvent)
{
    for (const char* map : {"map21", "map44", "map5", "map25", "map36", "map45", "map17", "map19"}) {
        auto b = play(map);
        ASSERT_TRUE(b->scenery.event) << map;
        EXPECT_EQ(b->scenery.event->map_name, map);
        EXPECT_FALSE(log.contains("not built")) << map;
        frames(24);
        // Takes the battle down before the next map is put on the same stage.
        b->removeAll();
    }
}

// Removes two of the nodes that the sign needs. The event must be left out as a whole, with one
// line naming both ids, while the other nodes load and the battle goes on.
TEST_F(MapEventsTest, AMapWhoseScriptedNodesWereDeletedLoadsWithoutItsEvent)
{
    nlohmann::json doc = shippedMap("map19");
    ASSERT_TRUE(doc.is_object());
    nlohmann::json nodes = nlohmann::json::array();
    for (const auto& n : doc["nodes"])
        if (n["id"] != "37" && n["id"] != "26") nodes.push_back(n);
    doc["nodes"] = nodes;
    storeText("map19", doc.dump());

    auto b = play("map19");
    EXPECT_EQ(log.count("map event of map19 not built: no node 26, 37"), 1u)
        << testing::PrintToString(log.lines());
    EXPECT_FALSE(b->scenery.event);
    EXPECT_TRUE(squadsOf(*b, "boss1").empty());
    EXPECT_EQ(b->nodes.size(), nodes.size()) << "the rest of the map is there";
    frames(24 * 3);
    EXPECT_FALSE(battleEnded(*b)) << "and plays on";
}

// Cancels the event while its boss still lives, then kills the boss, so that the death reaches
// whatever the event had attached to the squad. The later parts check that display objects and
// particle emitters go as well.
TEST_F(MapEventsTest, ACancelledEventLeavesNothingAndItsSquadsCallbacksDoNothing)
{
    auto b = play("map36");
    Squad& boss = *squadsOf(*b, "f5").front();
    const auto held = boss.shared_from_this();
    clearScenery(*b);
    EXPECT_FALSE(b->scenery.event);
    EXPECT_FALSE(b->hooks.turnMapEvent);
    kill(boss);
    // Eight seconds, longer than the six a ship needs to arrive, so a late one would show.
    frames(24 * 8);
    EXPECT_EQ(b->gfxLower->numChildren(), 0u) << "no ship for a cancelled event";
    EXPECT_EQ(squadsOf(*b, "f5").size(), 0u);

    auto metal = play("map21");
    EXPECT_EQ(metal->overlayLayer->numChildren(), 2u);
    clearScenery(*metal);
    EXPECT_EQ(metal->overlayLayer->numChildren(), 0u);

    auto flames = play("map45");
    EXPECT_EQ(flames->gfxmc->numChildren(), 2u);
    EXPECT_EQ(app.particles->tracked(), 2u);
    clearScenery(*flames);
    // The tracker is asked after one more frame, in which it can drop emitters whose objects are
    // gone.
    frame();
    EXPECT_EQ(app.particles->tracked(), 0u) << "the flames' emitters went with them";
}

} // namespace
} // namespace game
