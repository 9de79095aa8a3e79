/*
 * Checks a physics world by running it frame by frame and comparing bodies with the numbers that
 * gravity and geometry predict. The usual path is to put a display object in the layer, give it a
 * body, advance the world, then read the result from the object or from the world by body id. The
 * fixture holds that layer and one world, while the tests on frame lengths and on the runtime
 * build their own worlds. Screen y grows downward, rotations are in degrees, and an id of 0 stands
 * for a refused body, pivot or listener.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/Log.h"
#include "engine/display/Circle.h"
#include "engine/display/Rect.h"
#include "engine/runtime/Runtime.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using engine::BodyId;
using engine::BodyOptions;
using engine::BodyShape;
using engine::BodyType;
using engine::Collision;
using engine::PhysicsWorld;
using engine::Point;

// Twenty-four of these frames make one second, so the tests below count time as n / 24 seconds.
constexpr double kFrameMs = engine::kFrameMs;
// Default gravity: 9.8 m/s² at 30 units a metre.
constexpr double kGravity = 9.8 * 30;

BodyOptions staticBox(double w, double h)
{
    return {BodyType::staticBody, BodyShape::box(w, h), 1, 0.3, 0.2};
}
BodyOptions dynamicBox(double w, double h, double bounce = 0)
{
    return {BodyType::dynamicBody, BodyShape::box(w, h), 1, 0.3, bounce};
}

void frames(PhysicsWorld& world, int n)
{
    for (int i = 0; i < n; ++i) world.advance(kFrameMs);
}

double distance(Point a, Point b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

class PhysicsWorldTest : public testing::Test
{
protected:
    // A display object at (x, y) in the layer.
    template <class T, class... Args> std::shared_ptr<T> at(double x, double y, Args&&... args)
    {
        // The layer holds the object as its child, so a caller can pass the returned pointer
        // straight to addBody and keep none of its own.
        auto object = layer.add<T>(std::forward<Args>(args)...);
        object->x = x;
        object->y = y;
        return object;
    }

    // Declared before the world, so it is destroyed after it and the display objects are still
    // there while the world goes away.
    engine::Group layer;
    PhysicsWorld world;
};

TEST_F(PhysicsWorldTest, ABoxFallsUnderGravityAndComesToRestOnAStaticBox)
{
    const BodyId floor = world.addBody(at<engine::Rect>(200, 300, 400, 20), staticBox(400, 20));
    auto crate = at<engine::Rect>(200, 100, 20, 20);
    const BodyId body = world.addBody(crate, dynamicBox(20, 20));
    ASSERT_TRUE(floor && body);

    frames(world, 12); // half a second of free fall
    EXPECT_NEAR(world.velocity(body)->y, kGravity * 0.5, 1);
    // A fall of 0.5 s covers 294 * 0.25 / 2 = 36.75 units, so y should be near 136.75; the
    // tolerance of 3 allows for motion computed in steps.
    EXPECT_NEAR(crate->y, 100 + kGravity * 0.25 / 2, 3) << "the display object follows its body";
    EXPECT_EQ(crate->y, world.position(body)->y);

    frames(world, 72);
    EXPECT_NEAR(crate->y, 300 - 10 - 10, 1) << "resting on the floor's top (Box2D keeps a skin between)";
    EXPECT_NEAR(crate->x, 200, 1e-3);
    EXPECT_NEAR(crate->rotation, 0, 0.1);
    EXPECT_NEAR(world.position(floor)->y, 300, 1e-3) << "a static body never moves";
}

TEST_F(PhysicsWorldTest, ShapesAndTurnedBoxesTakeTheScreensAxes)
{
    // A ramp turned 20 degrees clockwise on screen: its right end is lower, so a ball rolls right.
    auto ramp = at<engine::Rect>(300, 300, 400, 10);
    ramp->rotation = 20;
    world.addBody(ramp, staticBox(400, 10));
    auto ball = at<engine::Circle>(250, 200, 10);
    const BodyId rolling = world.addBody(ball, {BodyType::dynamicBody, BodyShape::circle(10), 1, 0.3, 0});
    // The ball drops about 66 units onto the slope in roughly 16 frames, and the remaining frames
    // are for rolling.
    frames(world, 48);
    EXPECT_GT(ball->x, 280) << "rolled down to the right";
    EXPECT_GT(world.velocity(rolling)->x, 0);
    EXPECT_GT(ball->rotation, 20) << "and turned clockwise as it rolled";

    // A turned box body starts at its display object's rotation.
    auto plank = at<engine::Rect>(100, 100, 60, 10);
    plank->rotation = 30;
    const BodyId turned = world.addBody(plank, staticBox(60, 10));
    EXPECT_NEAR(*world.rotation(turned), 30, 1e-4);
}

TEST_F(PhysicsWorldTest, UnusableBodiesAndPivotsAreRefusedWithALogLine)
{
    // The six refused calls below are four bodies (zero width, negative radius, NaN place, null
    // object) and two pivots (a body pinned to itself, an unknown id). The one valid body among
    // them shows that a refusal leaves the world usable.
    engine::LogCapture logs;
    EXPECT_EQ(world.addBody(Point{0, 0}, 0, dynamicBox(0, 10)), 0u);
    EXPECT_EQ(world.addBody(Point{0, 0}, 0, {BodyType::dynamicBody, BodyShape::circle(-1)}), 0u);
    EXPECT_EQ(world.addBody(Point{NAN, 0}, 0, dynamicBox(1, 1)), 0u);
    EXPECT_EQ(world.addBody(nullptr, dynamicBox(1, 1)), 0u);
    const BodyId one = world.addBody(Point{0, 0}, 0, dynamicBox(1, 1));
    EXPECT_EQ(world.addPivot(one, one, {0, 0}), 0u);
    EXPECT_EQ(world.addPivot(one, 999, {0, 0}), 0u);
    EXPECT_EQ(logs.count("physics: "), 6u);
    EXPECT_EQ(world.bodyCount(), 1u);
    EXPECT_FALSE(world.removeBody(999));
    EXPECT_FALSE(world.position(999));
    EXPECT_EQ(world.addCollisionListener(999, [](const Collision&) {}), 0u);
}

TEST_F(PhysicsWorldTest, APivotHoldsASwingingBarAndGoesWithItsBody)
{
    const BodyId anchor =
        world.addBody(at<engine::Circle>(100, 100, 10), {BodyType::staticBody, BodyShape::circle(10)});
    // A bar lying level, pinned at its left end: it swings down about the pin.
    auto bar = at<engine::Rect>(140, 100, 80, 10);
    const BodyId swinging = world.addBody(bar, dynamicBox(80, 10));
    // The bar is 80 long and centred on x = 140, so its left end is at x = 100, right on the pin,
    // and its centre must stay 40 units from it.
    const auto pivot = world.addPivot(anchor, swinging, {100, 100});
    ASSERT_TRUE(pivot);
    double lowest = bar->y;
    for (int i = 0; i < 72; ++i) {
        world.advance(kFrameMs);
        ASSERT_NEAR(distance({bar->x, bar->y}, {100, 100}), 40, 1) << "frame " << i;
        // Screen y grows downward, so the greatest y is the lowest point; hanging straight down
        // would be 140.
        lowest = std::max(lowest, bar->y);
    }
    EXPECT_GT(lowest, 135) << "it swung down to hang below the pin";

    // Without the pin it falls away.
    EXPECT_TRUE(world.removeBody(anchor));
    EXPECT_FALSE(world.hasJoint(pivot)) << "the joint went with its body";
    EXPECT_FALSE(world.removeJoint(pivot));
    frames(world, 24);
    EXPECT_GT(distance({bar->x, bar->y}, {100, 100}), 100);
}

TEST_F(PhysicsWorldTest, CollisionsReportTheOtherBodyAndWorldContactPointsOnce)
{
    BodyOptions deadFloor = staticBox(400, 20);
    deadFloor.bounce = 0; // no bounce: the crate touches down once
    const BodyId floor = world.addBody(at<engine::Rect>(300, 300, 400, 20), deadFloor);
    const BodyId crate = world.addBody(at<engine::Rect>(250, 200, 20, 20), dynamicBox(20, 20));
    std::vector<Collision> heardByCrate, heardByFloor;
    world.addCollisionListener(crate, [&](const Collision& c) { heardByCrate.push_back(c); });
    world.addCollisionListener(floor, [&](const Collision& c) { heardByFloor.push_back(c); });

    frames(world, 72);
    // The crate lands after about 18 of the 72 frames, so more than two seconds of resting pass
    // without a second report.
    ASSERT_EQ(heardByCrate.size(), 1u) << "one contact began; resting on the floor adds none";
    ASSERT_EQ(heardByFloor.size(), 1u);
    const Collision& c = heardByCrate[0];
    EXPECT_EQ(c.self, crate);
    EXPECT_EQ(c.other, floor);
    EXPECT_EQ(heardByFloor[0].other, crate);
    ASSERT_FALSE(c.points.empty());
    for (const Point& p : c.points) {
        EXPECT_NEAR(p.y, 290, 1) << "on the floor's top, in world units";
        EXPECT_GE(p.x, 240 - 1);
        EXPECT_LE(p.x, 260 + 1);
    }
}

TEST_F(PhysicsWorldTest, BodiesCanBeRemovedFromInsideCollisionListeners)
{
    const BodyId floor = world.addBody(at<engine::Rect>(300, 300, 600, 20), staticBox(600, 20));
    // Three crates land in the same step.
    std::vector<std::shared_ptr<engine::Rect>> crates;
    std::vector<BodyId> ids;
    // Same height and same size, so the crates reach the floor together; their x of 100, 250 and
    // 400 keeps them apart on a floor that spans 0 to 600.
    for (int i = 0; i < 3; ++i) {
        crates.push_back(at<engine::Rect>(100 + 150 * i, 200, 20, 20));
        ids.push_back(world.addBody(crates.back(), dynamicBox(20, 20)));
    }
    int floorHeard = 0, heardAfterRemoval = 0;
    bool cleared = false;
    world.addCollisionListener(floor, [&](const Collision& c) {
        ++floorHeard;
        cleared = true;
        // The first contact takes every crate away, one by its display object, and the floor too.
        world.removeBody(ids[1]);
        // The crates vector still holds this object, so its body has to go because the object left
        // the layer, not because it was destroyed.
        crates[2]->removeSelf();
        world.removeBody(c.other);
        world.removeBody(floor);
    });
    // Adds 1 only when called after the first contact has cleared the scene, so an earlier call
    // does not count.
    auto late = [&](const Collision&) { heardAfterRemoval += cleared; };
    world.addCollisionListener(floor, late);
    for (BodyId id : ids) world.addCollisionListener(id, late);

    frames(world, 48);
    EXPECT_EQ(floorHeard, 1);
    EXPECT_EQ(heardAfterRemoval, 0) << "removed bodies hear nothing more, even of contacts already found";
    EXPECT_FALSE(world.hasBody(floor));
    EXPECT_EQ(world.bodyCount(), 0u) << "the crate whose display object went lost its body too";
    const double left = crates[1]->y;
    frames(world, 5);
    EXPECT_EQ(crates[1]->y, left) << "a display object stops where its body was removed";
}

TEST_F(PhysicsWorldTest, FixedStepsMakeAnyFrameLengthGiveTheSameMotion)
{
    // The same scene in three worlds, fed one second as 24 frames, as 9 uneven frames and as
    // 1000 frames of 1 ms: the fixed steps are the same, so the bodies end at the same place.
    auto scene = [](PhysicsWorld& w) {
        w.addBody(Point{200, 300}, 5, staticBox(400, 20));
        const BodyId a = w.addBody(Point{180, 100}, 10, dynamicBox(20, 30, 0.5));
        w.addBody(Point{195, 40}, 0, {BodyType::dynamicBody, BodyShape::circle(8), 1, 0.3, 0.4});
        return a;
    };
    PhysicsWorld even, uneven, tiny;
    const BodyId a = scene(even), b = scene(uneven), c = scene(tiny);
    frames(even, 24);
    // These nine lengths add up to 1000 ms, the same second the other two worlds get.
    for (double ms : {100.0, 150.0, 50.0, 150.0, 125.0, 100.0, 75.0, 100.0, 150.0}) uneven.advance(ms);
    for (int i = 0; i < 1000; ++i) tiny.advance(1);
    // Compared without tolerance: the same steps must give equal places, while a step that
    // depended on the frame length would drift apart.
    EXPECT_EQ(even.position(a)->x, uneven.position(b)->x);
    EXPECT_EQ(even.position(a)->y, uneven.position(b)->y);
    EXPECT_EQ(even.position(a)->y, tiny.position(c)->y);
    EXPECT_EQ(even.rotation(a), tiny.rotation(c));

    // A frame of ten seconds runs only the steps of a few frames.
    PhysicsWorld stalled;
    const BodyId d = scene(stalled);
    stalled.advance(10000);
    // The bound is the speed gravity gives in eight fixed steps, plus 1.
    EXPECT_LT(stalled.velocity(d)->y, kGravity * 8 * stalled.settings().stepMs / 1000 + 1);
}

TEST_F(PhysicsWorldTest, FollowsTheRuntimesFrames)
{
    auto clock = std::make_shared<engine::ManualClock>();
    engine::Runtime rt(clock);
    // Declared after the runtime, so it is destroyed first, while the runtime it is attached to
    // still exists.
    PhysicsWorld attached;
    attached.attach(rt);
    auto ball = rt.stage().add<engine::Circle>(5);
    ball->y = 10;
    attached.addBody(ball, {BodyType::dynamicBody, BodyShape::circle(5)});
    for (int i = 0; i < 24; ++i) {
        // Time moves by hand: the clock goes forward first, then step() runs the frame. That step
        // is what moves the attached world, since nothing here calls its advance().
        clock->advance(kFrameMs);
        rt.step();
    }
    EXPECT_NEAR(ball->y, 10 + kGravity / 2, 8);
}

} // namespace
