#pragma once

// PhysicsWorld: rigid bodies, pivot joints and collision events on Box2D, in our own units.
//
// Units: every position, size, speed and acceleration here is in world units, the
// coordinates of the layer the bodies' display objects sit in (the battle uses its world
// units); Box2D sees metres of `unitsPerMeter` units each. Axes are the screen's, y down;
// rotations are degrees clockwise on screen, as DisplayObject::rotation.
//
// Time: advance(ms) adds the frame's milliseconds to an accumulator and runs fixed steps of
// `stepMs` (two per frame of 24 a second), at most `maxStepsPerAdvance` per call (the rest
// of a very long frame is dropped), so any frame length works and the same frames give the
// same motion. After the steps, every display object given a body follows it (x, y,
// rotation).
//
// Collisions: a body's listeners hear each contact it begins, with the other body and the
// contact points in world units. They run after the step that found the contact, never
// inside Box2D, so a listener may add or remove bodies and joints, its own body included.
// A body removed meanwhile (or whose display object was) hears nothing more.
//
// Lifetime: a body goes with removeBody(), or by itself once its display object is removed
// or destroyed (at the next advance); its joints and listeners go with it. Ids of bodies or
// joints that are gone are ignored by every call.
//
//   PhysicsWorld world;                      // gravity 9.8 m/s² down
//   world.attach(runtime);
//   BodyId floor = world.addBody(floorRect, {BodyType::staticBody, BodyShape::box(400, 6)});
//   BodyId sign = world.addBody(signGroup, {BodyType::dynamicBody, BodyShape::box(100, 280), 1, 0.3, 0.1});
//   world.addCollisionListener(sign, [&](const Collision& c) { if (c.other == floor) blast(c.points[0]); });

#include "engine/display/DisplayObject.h"
#include "engine/runtime/Runtime.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

// 0 is no body / no joint.
using BodyId = std::uint64_t;
using JointId = std::uint64_t;

enum class BodyType
{
    staticBody, // never moves
    dynamicBody // moved by gravity, contacts and joints
};

// A shape centred on its body: a box (a rotated rectangle when the body is turned) or a circle.
struct BodyShape
{
    enum class Kind
    {
        box,
        circle
    };
    Kind kind = Kind::box;
    double width = 1, height = 1, radius = 0;

    static BodyShape box(double width, double height) { return {Kind::box, width, height, 0}; }
    static BodyShape circle(double radius) { return {Kind::circle, 0, 0, radius}; }
};

struct BodyOptions
{
    BodyType type = BodyType::dynamicBody;
    BodyShape shape;
    double density = 1; // kg per square metre
    double friction = 0.3;
    double bounce = 0.2; // restitution, 0..1
};

struct Collision
{
    BodyId self = 0;           // the body whose listener is called
    BodyId other = 0;          // the body it touched
    std::vector<Point> points; // world units; one or two
};

struct PhysicsSettings
{
    double unitsPerMeter = 30;
    Point gravity{0, 9.8 * 30}; // units per second², down
    double stepMs = 1000.0 / 48;
    int maxStepsPerAdvance = 8;
};

class PhysicsWorld
{
public:
    explicit PhysicsWorld(PhysicsSettings settings = {});
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    ~PhysicsWorld();

    // A body at the object's place (x, y, rotation in its parent), which the object then
    // follows. 0 (logged) for a null object or unusable options (sizes not above 0, numbers
    // that are not finite).
    BodyId addBody(const std::shared_ptr<DisplayObject>& object, const BodyOptions& options);
    // A body with no display object, at `position`, turned `rotation` degrees.
    BodyId addBody(Point position, double rotation, const BodyOptions& options);
    // False when there is no such body. Its display object stays where it is.
    bool removeBody(BodyId body);
    bool hasBody(BodyId body) const;
    std::size_t bodyCount() const;
    std::optional<Point> position(BodyId body) const;
    std::optional<double> rotation(BodyId body) const;
    std::optional<Point> velocity(BodyId body) const; // units per second

    // Joins two bodies at a world point; both turn freely about it. 0 (logged) when either
    // body is missing or both are the same.
    JointId addPivot(BodyId a, BodyId b, Point anchor);
    bool removeJoint(JointId joint);
    bool hasJoint(JointId joint) const;
    std::size_t jointCount() const;

    // 0 when there is no such body. The listener lives as long as the body.
    ListenerId addCollisionListener(BodyId body, std::function<void(const Collision&)> listener);
    bool removeCollisionListener(BodyId body, ListenerId listener);

    void setGravity(Point unitsPerSecond2);
    Point gravity() const;
    const PhysicsSettings& settings() const { return settings_; }

    void advance(double ms);
    // Advances with every frame of the runtime until the world goes (the runtime must
    // outlive it).
    void attach(Runtime& runtime);

private:
    struct Impl;
    PhysicsSettings settings_;
    std::unique_ptr<Impl> impl_;
    Runtime* runtime_ = nullptr;
    ListenerId frameListener_ = 0;
};

} // namespace engine
