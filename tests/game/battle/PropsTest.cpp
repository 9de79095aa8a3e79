// Scenery props, the domain's ambience and the magnets' particles: what the map loading builds, how
// the movers step, and the cannon's and helicopter's loops.

#include "SceneryFixture.h"
#include "engine/display/Sprite.h"
#include "game/battle/hives/Hive.h"
#include "game/battle/play/FrameLoop.h"
#include "game/battle/props/BattleScenery.h"
#include "game/battle/props/Train.h"
#include "game/battle/props/gameObjCannon.h"
#include "game/shell/App.h"

#include <cmath>
#include <deque>
#include <gmock/gmock.h>
#include <set>

namespace game {
namespace {

// A jungle map with one of every prop kind (two spines, one without its spin), one kind no prop
// shows, and a magnet between two hives.
const char* const kSceneryMap = R"({
  "tag": "Scenery", "domain": "jungle",
  "nodes": [
    {"id": "1", "x": 300, "y": 500, "utype": "hive", "neighbors": ["2"]},
    {"id": "2", "x": 1000, "y": 500, "utype": "magnet", "neighbors": ["1", "3"]},
    {"id": "3", "x": 1700, "y": 500, "utype": "hive", "neighbors": ["2"]}
  ],
  "stuff": [
    {"utype": "cannon", "x": 200, "y": 300, "scale": 1.5},
    {"utype": "oilpump", "x": 400, "y": 900, "scale": 1},
    {"utype": "spine", "x": 600, "y": 200, "scale": 1},
    {"utype": "spine", "x": 700, "y": 200, "scale": 1, "vr": 2},
    {"utype": "fan", "x": 800, "y": 200, "scale": 1},
    {"utype": "hely", "x": 900, "y": 700, "scale": 1},
    {"utype": "train", "x": 1000, "y": 950, "scale": 1},
    {"utype": "plane", "x": 0, "y": 150, "scale": 1},
    {"utype": "cloud", "x": 0, "y": 80, "scale": 1},
    {"utype": "balloon", "x": 5, "y": 5, "scale": 1}
  ],
  "units": []
})";

// Tests that need exact steps open the battle with scenery() and call turnMovers themselves. Tests
// that need the frame loop use running(). Both open map90, which the constructor stores before the
// test body starts.
class PropsTest : public SceneryFixture
{
protected:
    PropsTest() { storeText("map90", kSceneryMap); }

    // The scenery battle with its frame loop held, so only the test steps the movers.
    std::shared_ptr<screenGame> scenery()
    {
        auto battle = openScenery("map90");
        battle->pause = true;
        return battle;
    }
    // Picks movers by an exact match of utype, so "" selects those without a kind, here the spines
    // and the fan. The returned pointers share ownership, so a mover stays valid even if the
    // battle drops it from its list.
    static std::vector<std::shared_ptr<Mover>> moversOf(screenGame& b, const std::string& utype)
    {
        std::vector<std::shared_ptr<Mover>> found;
        for (const auto& m : b.scenery.movers)
            if (m->utype == utype) found.push_back(m);
        return found;
    }
    // Zero counts as positive, so the result can be used as a facing without a third case.
    static double sign(double v) { return v < 0 ? -1 : 1; }
    // The running scenery battle, with a hive for each side so that its first second does not end it.
    std::shared_ptr<screenGame> running()
    {
        auto battle = openScenery("map90");
        // The hives at both ends get an owner while magnet 2 stays neutral. The magnet test relies
        // on that for its first frame.
        screenGame::asHive(battle->node("1"))->gid = 1;
        screenGame::asHive(battle->node("3"))->gid = 2;
        return battle;
    }
};

TEST_F(PropsTest, TheMapsPropsStandInThePropsLayerAndAKindWithoutPropIsKept)
{
    auto b = scenery();
    ASSERT_EQ(b->stuff.size(), 10u);
    // The balloon is the last of the ten records, so prop i still belongs to record i in the loop
    // below. A kind without a prop placed earlier in the map would shift that pairing.
    ASSERT_EQ(b->scenery.props.size(), 9u) << "every kind but the balloon shows a prop";
    for (std::size_t i = 0; i < b->scenery.props.size(); ++i) {
        const PropObject& prop = b->scenery.props[i];
        EXPECT_EQ(prop.obj, b->stuff[i]) << "props in record order";
        EXPECT_EQ(prop.view->parent(), b->propsLayer.get()) << prop.obj->utype;
    }
    EXPECT_TRUE(log.contains("addStuff: balloon shows nothing"));
    EXPECT_EQ(b->buildMapDocument().stuff, b->doc.stuff) << "the editor writes back every record as loaded";

    // Two spines, a fan, the train, the plane and the cloud move; so do the jungle's rain and the
    // magnet's particles with their glows in the ambient layer.
    EXPECT_EQ(moversOf(*b, "").size(), 3u);
    for (const char* kind : {"train", "plane", "cloud"}) EXPECT_EQ(moversOf(*b, kind).size(), 1u) << kind;
    EXPECT_EQ(moversOf(*b, "rain").size(), 200u);
    EXPECT_EQ(b->rainLayer->numChildren(), 200u);
    EXPECT_EQ(moversOf(*b, "particle").size(), 10u);
    // Ten particles with one glow each make 20 children.
    EXPECT_EQ(b->ambientLayer->numChildren(), 20u);
    EXPECT_TRUE(moversOf(*b, "steam").empty()) << "steam is the industrial domain's";

    // Only cannons, oil pumps, spines and fans take a new size.
    PropObject* cannon = findProp(*b, *b->stuff[0]);
    ASSERT_TRUE(cannon);
    // The new size has to reach both the map record, which started at 1.5, and the picture on the
    // stage.
    EXPECT_TRUE(setScale(*cannon, 2));
    EXPECT_EQ(b->stuff[0]->scale, 2);
    EXPECT_EQ(cannon->view->xScale, 2);
    EXPECT_FALSE(setScale(*findProp(*b, *b->stuff[6]), 2)) << "the train keeps its size";
}

TEST_F(PropsTest, SpinesAndFansTurnAtTheirOwnSpeed)
{
    auto b = scenery();
    // Speeds are given per 20 ms, so a step of 20 turns each prop by exactly its speed: 0.3
    // degrees for the spine without "vr", 2 for the one with "vr": 2, and 1 for the fan.
    turnMovers(*b, 20);
    const struct
    {
        std::size_t record;
        double degrees;
    } spins[] = {{2, 0.3}, {3, 2}, {4, 1}};
    for (const auto& s : spins)
        EXPECT_NEAR(findProp(*b, *b->stuff[s.record])->view->rotation, s.degrees, 1e-12)
            << b->stuff[s.record]->utype << " " << s.record;
    // The rotation adds up over both steps: 20 + 50 = 70 ms, so 0.3 * 70 / 20 = 1.05 degrees.
    turnMovers(*b, 50);
    EXPECT_NEAR(findProp(*b, *b->stuff[2])->view->rotation, 0.3 * 70 / 20, 1e-12)
        << "spins scale with the time";
}

// A plane crosses at k and comes back at 2k; a cloud always at k; both in the lane they were made in.
TEST_F(PropsTest, PlanesAndCloudsReturnToTheirLaneFromEitherSide)
{
    auto b = scenery();
    for (const char* kind : {"plane", "cloud"}) {
        std::set<double> facings, returns;
        for (int i = 0; i < 40; ++i) {
            const double lane = 100 + i;
            auto m = std::string(kind) == "plane" ? addPlane(*b, lane) : addCloud(*b, lane);
            engine::DisplayObject& o = *m->obj;
            const double k = o.yScale;
            // The size k is 1/3, 2/3 or 1. It is read from yScale because xScale carries the
            // mirroring in its sign.
            EXPECT_THAT(k * 3, testing::AnyOf(1.0, 2.0, 3.0));
            EXPECT_DOUBLE_EQ(std::abs(o.xScale), k);
            EXPECT_DOUBLE_EQ(m->vx, sign(o.xScale) * k) << "a mirrored one flies left";
            facings.insert(sign(m->vx));
            EXPECT_GT(m->halfWidth, 0);

            const double x = o.x;
            // vx is the distance covered in 20 ms, so this step moves the object by vx itself.
            turnMovers(*b, 20);
            EXPECT_NEAR(o.x, x + m->vx, 1e-9);
            // Off the right edge and out of its lane: it comes back at an edge, in its lane.
            o.x = screenGame::kWorldWidth + m->halfWidth + 1;
            o.y = 900;
            // With its speed at zero the object cannot move during the step that brings it back,
            // so the position at the edge can be compared exactly. The old speed is kept for the
            // failure message.
            const double dx = m->vx;
            m->vx = 0;
            turnMovers(*b, 20);
            EXPECT_EQ(o.y, lane);
            const double facing = sign(o.xScale);
            // One facing right starts half its width outside the left edge, one facing left the
            // same distance outside the right edge, so neither pops up in view.
            EXPECT_EQ(o.x, facing > 0 ? -m->halfWidth : screenGame::kWorldWidth + m->halfWidth);
            const double factor = std::string(kind) == "plane" ? 2 : 1;
            // The speed is drawn up anew on the return, although it was set to zero above. A plane
            // of k = 1/3 comes back at 2/3, a cloud of that size at 1/3.
            EXPECT_DOUBLE_EQ(m->vx, facing * factor * o.yScale) << kind << " after crossing at " << dx;
            returns.insert(facing);
        }
        EXPECT_EQ(facings, (std::set<double>{-1, 1})) << kind << ": 40 draws show both directions";
        EXPECT_EQ(returns, (std::set<double>{-1, 1})) << kind << ": 40 returns come from both sides";
    }
}

TEST_F(PropsTest, RainWrapsToAboveTheTopAndRisingMoversToTheBottom)
{
    auto b = scenery();
    // The jungle map brings no steam of its own, so the test adds it to cover both kinds that
    // rise.
    addIndustrialSteam(*b);
    const double bottom = screenGame::kWorldHeight + 30;
    for (const auto& drop : moversOf(*b, "rain")) drop->obj->y = bottom + 0.5;
    for (const char* rising : {"steam", "particle"})
        for (const auto& m : moversOf(*b, rising)) m->obj->y = -30.5;
    // A step of 0 ms adds no movement, so a changed height comes from the wrapping alone.
    // Everything was placed half a unit past its limit beforehand.
    turnMovers(*b, 0);
    std::set<double> heights;
    for (const auto& drop : moversOf(*b, "rain")) {
        EXPECT_THAT(drop->obj->y, testing::AllOf(testing::Ge(-200), testing::Le(-30)));
        heights.insert(drop->obj->y);
    }
    EXPECT_GT(heights.size(), 50u) << "each drop draws its own height";
    for (const char* rising : {"steam", "particle"})
        for (const auto& m : moversOf(*b, rising)) {
            EXPECT_EQ(m->obj->y, bottom) << rising;
            EXPECT_EQ(m->light->y, bottom) << rising << ": its glow follows";
        }

    // At the edges themselves nothing wraps.
    auto drop = moversOf(*b, "rain").front();
    // The limit itself still counts as inside: a drop wraps at bottom + 0.5 but not at bottom.
    drop->obj->y = bottom;
    turnMovers(*b, 0);
    EXPECT_EQ(drop->obj->y, bottom);
}

TEST_F(PropsTest, SteamShrinksFadesAndStartsAgainWithItsGlow)
{
    auto b = scenery();
    addIndustrialSteam(*b);
    auto puff = moversOf(*b, "steam").front();
    engine::DisplayObject& o = *puff->obj;
    o.xScale = o.yScale = 0.5;
    // 100 ms is five times the usual 20, yet the size shrinks by a single factor of 0.99. At about
    // 0.5 the puff is still too large to fade, so its alpha stays 1.
    turnMovers(*b, 100);
    EXPECT_DOUBLE_EQ(o.xScale, 0.5 * 0.99) << "per frame, whatever its length";
    EXPECT_EQ(o.alpha, 1);
    EXPECT_DOUBLE_EQ(puff->light->xScale, 2 * o.xScale);

    o.xScale = o.yScale = 0.1;
    o.alpha = 0.5;
    turnMovers(*b, 20);
    EXPECT_DOUBLE_EQ(o.alpha, 0.5 * 0.95) << "small enough to fade";
    EXPECT_DOUBLE_EQ(puff->light->alpha, o.alpha);

    // 0.0105 * 0.95 = 0.009975, so this one step takes the alpha just below 0.01 and the puff
    // restarts within the same step.
    o.alpha = 0.0105;
    turnMovers(*b, 20);
    EXPECT_EQ(o.alpha, 1) << "faded out: it starts again";
    EXPECT_EQ(o.y, screenGame::kWorldHeight + 20);
    // The new size is 1/n with n from 2 to 5. Comparing the reciprocal keeps the expected values
    // whole.
    EXPECT_THAT(1 / o.xScale, testing::AnyOf(2.0, 3.0, 4.0, 5.0));
    EXPECT_EQ(puff->light->alpha, 1);
    EXPECT_EQ(puff->light->x, o.x);
    EXPECT_EQ(puff->light->y, o.y);
}

TEST_F(PropsTest, ATrainRunsAsFarPastTheEdgeAsItsLastWagonAsks)
{
    auto b = scenery();
    auto train = moversOf(*b, "train").front();
    // 2700 is 300 + 600 * 4, the run of a train that shows all four wagons.
    EXPECT_EQ(train->w, 2700);
    EXPECT_EQ(train->vx, 8);
    for (const auto& wagon : train->wagons) EXPECT_TRUE(wagon->isVisible);

    // Without wagons it runs its whole 2700 past the edge before it comes back.
    for (const auto& wagon : train->wagons) wagon->isVisible = false;
    engine::DisplayObject& o = *train->obj;
    o.x = screenGame::kWorldWidth + 2700;
    turnMovers(*b, 0);
    EXPECT_EQ(o.x, screenGame::kWorldWidth + 2700) << "not yet past its run";
    // At 8 units per 20 ms this step carries the train past the limit it stood on exactly, and
    // that brings it back 200 units outside one of the edges.
    turnMovers(*b, 20);
    EXPECT_THAT(o.x, testing::AnyOf(-200.0, screenGame::kWorldWidth + 200));
    EXPECT_EQ(train->vx, 8 * sign(o.xScale));
    EXPECT_EQ(sign(o.xScale), o.x < 0 ? 1 : -1) << "it faces into the world";

    // Each draw drops wagons from the back until one stays; its place sets the run.
    engine::Random random(3);
    std::set<int> kept;
    // The generator has a fixed seed, and 300 draws are enough for each count from 0 to 4 wagons
    // to turn up at least once.
    for (int draw = 0; draw < 300; ++draw) {
        drawWagons(*train, random);
        int last = 0;
        // Finds the last visible wagon. The next loop then requires all wagons in front of it to
        // be visible too, so a gap in the middle of the train fails.
        for (int j = 1; j <= 4; ++j)
            if (train->wagons[j - 1]->isVisible) last = j;
        for (int j = 1; j <= last; ++j) EXPECT_TRUE(train->wagons[j - 1]->isVisible) << "only the back goes";
        // With two wagons left the run is 300 + 600 * 2 = 1500. With none left it falls back to
        // the full 2700, not to 300.
        EXPECT_EQ(train->w, last ? 300 + 600 * last : 2700) << last << " wagons";
        kept.insert(last);
    }
    EXPECT_EQ(kept, (std::set<int>{0, 1, 2, 3, 4}));
}

TEST_F(PropsTest, AMoverWhosePictureWentLeavesTheListAndTheOthersWaitAFrame)
{
    auto b = scenery();
    const std::size_t count = b->scenery.movers.size();
    // The neighbour directly before the entry whose picture is taken away. The pass that drops
    // that entry does not get as far as this one, and the pass after it does.
    auto before = b->scenery.movers[count - 3];
    b->scenery.movers[count - 2]->obj->removeSelf();
    const double y = before->obj->y;
    turnMovers(*b, 20);
    EXPECT_EQ(b->scenery.movers.size(), count - 1);
    EXPECT_EQ(before->obj->y, y) << "entries before the removed one wait for the next frame";
    turnMovers(*b, 20);
    EXPECT_NE(before->obj->y, y);
}

TEST_F(PropsTest, AnOwnedMagnetDrawsTheParticlesTwoUnitsAFrame)
{
    auto b = running();
    BattleNode& magnet = *b->node("2");
    auto particles = moversOf(*b, "particle");
    ASSERT_EQ(particles.size(), 10u);
    engine::DisplayObject& far = *particles[0]->obj;
    engine::DisplayObject& near = *particles[1]->obj;
    // A rise of one unit per 20 ms, scaled to the length of a frame. It comes on top of the
    // magnet's pull, so it appears in each expected height below.
    const double drift = -engine::kFrameMs / 20; // every particle rises by itself
    // 300 and 400 put the particle 500 units from the magnet, in the direction (0.6, 0.8). A pull
    // of 2 units is then 1.2 in x and 1.6 in y.
    far.x = magnet.x + 300;
    far.y = magnet.y + 400;
    frame();
    EXPECT_EQ(far.x, magnet.x + 300) << "a neutral magnet pulls nothing";
    EXPECT_NEAR(far.y, magnet.y + 400 + drift, 1e-9);

    b->setGid(magnet, 1);
    // The neutral frame let the particle drift, so its height is put back; x did not change.
    far.y = magnet.y + 400;
    // The distance here is about 1.41, less than one pull of 2 units, so the particle counts as
    // arrived. The expected height includes the drift, which shows that the pull is applied before
    // the rise.
    near.x = magnet.x + 1;
    near.y = magnet.y + 1;
    frame();
    EXPECT_NEAR(far.x, magnet.x + 300 - 2 * 0.6, 1e-9) << "2 units straight toward the magnet";
    EXPECT_NEAR(far.y, magnet.y + 400 - 2 * 0.8 + drift, 1e-9);
    EXPECT_NEAR(near.y, screenGame::kWorldHeight + 30 + drift, 1e-9) << "arrived: it starts at the bottom";
}

// The cannon's random draws, given in order: angle, delay of the turn, delay of the shot, ...
class ScriptedDraws
{
public:
    explicit ScriptedDraws(std::deque<long long> values) : values_(std::move(values)) {}
    gameObjCannon::Draw draw()
    {
        // The returned function refers to this object, which therefore has to outlive the cannon
        // that draws from it.
        return [this](long long lo, long long hi) {
            EXPECT_FALSE(values_.empty()) << "an unscripted draw in " << lo << ".." << hi;
            // After the failure has been recorded the lowest allowed value keeps the cannon
            // running, since front() on an empty deque is undefined.
            if (values_.empty()) return lo;
            const long long v = values_.front();
            values_.pop_front();
            // The range check also catches a script that is out of step, such as a delay handed
            // out where an angle is drawn.
            EXPECT_TRUE(v >= lo && v <= hi) << v << " outside " << lo << ".." << hi;
            return v;
        };
    }

private:
    std::deque<long long> values_;
};

TEST_F(PropsTest, ACannonAlreadyAimedTurnsInNoTimeAndShootsAfterItsNextDelay)
{
    // Aims at -12 (12 degrees from 0: 2400 ms after 500), shoots after 1500, aims at -12 again after
    // 700, shoots after 1500.
    ScriptedDraws draws({12, 500, 1500, 12, 700, 1500, 20, 2500});
    // The last two values only start a third round. The second shot ends near 8800 ms, and a
    // further delay of 2500 puts the next turn at about 11300, past the 10 s watched here, so no
    // more draws are needed.
    auto cannon = gameObjCannon::make(app, rt, draws.draw());
    rt.stage().insert(cannon);
    std::vector<std::pair<double, bool>> readyFlips;
    std::optional<double> secondShot;
    bool ready = cannon->ready;
    for (int i = 0; i < 240; ++i) {
        frame();
        // The assignment inside the call updates the remembered state while it is stored, so each
        // change is recorded once with its time.
        if (cannon->ready != ready) readyFlips.emplace_back(rt.systemTimer(), ready = cannon->ready);
        // A barrel drawn back below 100 marks a shot. Waiting for the third change first skips the
        // recoil of the first shot.
        if (readyFlips.size() == 3 && !secondShot && cannon->barrel->x < 100) secondShot = rt.systemTimer();
    }
    ASSERT_GE(readyFlips.size(), 3u) << "turn, shot, turn";
    const double frameMs = engine::kFrameMs;
    EXPECT_NEAR(readyFlips[0].first, 500 + 12 * 200, frameMs) << "the first turn took 200 ms a degree";
    EXPECT_EQ(cannon->turret->rotation, -12);
    // Both times are read once a frame, so their difference may be off by up to two frames. The
    // turret is no longer ready 300 + 800 ms after the delay of the shot has run out.
    EXPECT_NEAR(readyFlips[1].first - readyFlips[0].first, 1500 + 300 + 800, 2 * frameMs);
    EXPECT_NEAR(readyFlips[2].first - readyFlips[1].first, 700, 2 * frameMs) << "the turn itself took 0 ms";
    ASSERT_TRUE(secondShot);
    EXPECT_NEAR(*secondShot - readyFlips[2].first, 1500, 2 * frameMs) << "then it shoots after its delay";

    cannon->removeSelf();
    frames(24 * 10);
    EXPECT_EQ(rt.transitions().count(), 0u) << "a removed cannon's loop stops";
}

TEST_F(PropsTest, AHelicopterLandsOnItsPlaceAndStaysThereOnceTheBattleHasEnded)
{
    auto b = running();
    PropObject* hely = findProp(*b, *b->stuff[5]);
    ASSERT_TRUE(hely);
    auto& group = dynamic_cast<engine::Group&>(*hely->view);
    auto rotor = std::dynamic_pointer_cast<engine::Sprite>(group.child(0));
    ASSERT_TRUE(rotor);
    EXPECT_EQ(group.x, -200);
    EXPECT_EQ(group.y, 600);
    // The wait and the flight take at most 8000 + 1100 * 6 = 14600 ms, which fits into the 16 s
    // allowed.
    ASSERT_TRUE(framesUntil(24 * 16, [&] { return group.x == 900 && group.y == 700; }))
        << "no landing within 8000 ms of waiting and (900 + 200) x 6 ms of flight";
    EXPECT_DOUBLE_EQ(group.xScale, 2.0 / 3);
    EXPECT_EQ(group.rotation, 0);
    ASSERT_TRUE(framesUntil(24 * 2 + 1, [&] { return rotor->y == -80; })) << "it lands in 2000 ms";
    EXPECT_NEAR(rotor->timeScale, 0.1, 0.01) << "its rotor slowed down meanwhile";
    ASSERT_TRUE(framesUntil(24 * 2 + 1, [&] { return rotor->timeScale == 1; })) << "it spins up again";
    // It takes off toward 500 units right and the height -380, then starts its next cycle.
    double right = group.x, high = group.y, small = group.xScale;
    ASSERT_TRUE(framesUntil(24 * 3, [&] {
        right = std::max(right, group.x);
        high = std::min(high, group.y);
        small = std::min(small, group.xScale);
        return group.x == -200;
    })) << "it takes off within 2500 ms";
    EXPECT_NEAR(right, 1400, 5);
    EXPECT_NEAR(high, -380, 5);
    EXPECT_NEAR(small, 1.0 / 3, 0.01);
    EXPECT_EQ(group.y, 600);

    // The next landing, with the battle ended while the rotor slows.
    ASSERT_TRUE(framesUntil(24 * 16, [&] { return group.x == 900 && group.y == 700; }));
    // One frame into the 2000 ms landing, so the battle ends while the rotor is still slowing
    // down.
    frame();
    EXPECT_TRUE(endGame(*b, true));
    // Eight seconds would be enough to finish landing, spin up and leave, so an unchanged position
    // shows that the cycle has stopped.
    frames(24 * 8);
    EXPECT_EQ(group.x, 900);
    EXPECT_EQ(group.y, 700);
    EXPECT_DOUBLE_EQ(rotor->timeScale, 0.1) << "after the end it no longer spins up";
}

TEST_F(PropsTest, LoadingTheMapAgainLeavesNothingOfTheFirstLoadBehind)
{
    auto b = scenery();
    const std::size_t movers = b->scenery.movers.size(), props = b->propsLayer->numChildren(),
                      ambient = b->ambientLayer->numChildren();
    // Holding the picture keeps it alive after the scenery lets go of it, so removed() can still
    // be asked. The cannon is the first record and thus the first prop.
    const std::shared_ptr<engine::DisplayObject> firstCannon = b->scenery.props.front().view;
    clearScenery(*b);
    EXPECT_TRUE(b->scenery.movers.empty());
    EXPECT_TRUE(b->stuff.empty());
    EXPECT_EQ(b->propsLayer->numChildren() + b->rainLayer->numChildren() + b->ambientLayer->numChildren(),
              0u);
    EXPECT_TRUE(firstCannon->removed());
    // Twelve seconds outlast the helicopter's longest wait of 8000 ms, so a loop that had survived
    // the clearing would have had time to start a new move.
    frames(24 * 12);
    EXPECT_EQ(rt.transitions().count(), 0u) << "the cannon's and the helicopter's moves ended with them";

    // The records are filled again from the document, which clearing left intact. Equal counts
    // show that the second load neither adds to the first nor lacks anything.
    b->loadMapData();
    EXPECT_EQ(b->scenery.movers.size(), movers);
    EXPECT_EQ(b->propsLayer->numChildren(), props);
    EXPECT_EQ(b->ambientLayer->numChildren(), ambient);
    EXPECT_EQ(b->stuff.size(), b->doc.stuff.size());
}

} // namespace
} // namespace game
