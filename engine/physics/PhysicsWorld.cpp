/*
 * Wraps a Box2D world behind numeric ids and display units, and moves display objects along with
 * their bodies. Frame time is collected and spent in fixed steps; contacts recorded during a step
 * are handed to the listeners right after it, when bodies and joints may be changed again. Once
 * the steps are done, the poses of the non-static bodies are copied to the objects that follow
 * them. The id maps and the Box2D world must change together, since the maps hold raw pointers
 * into memory the world owns.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/Log.h"

#include <box2d/box2d.h>
#include <cmath>
#include <map>
#include <numbers>

namespace engine {

namespace {

// Solver passes per Box2D step. Changing either number alters how every simulation plays out, not
// just its cost.
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

bool finite(double v)
{
    return std::isfinite(v);
}

bool usable(const BodyOptions& o)
{
    // Only the measures of the chosen kind count, so a box with a nonsense radius still passes.
    // NaN fails the comparisons by itself; finite() is what stops infinity.
    const BodyShape& s = o.shape;
    const bool sized = s.kind == BodyShape::Kind::box
                           ? finite(s.width) && finite(s.height) && s.width > 0 && s.height > 0
                           : finite(s.radius) && s.radius > 0;
    return sized && finite(o.density) && o.density >= 0 && finite(o.friction) && o.friction >= 0 &&
           finite(o.bounce) && o.bounce >= 0;
}

double toRadians(double degrees)
{
    return degrees * std::numbers::pi / 180;
}
double toDegrees(double radians)
{
    return radians * 180 / std::numbers::pi;
}

} // namespace

// Box2D keeps the raw pointer given to SetContactListener, so an Impl must stay at one address;
// PhysicsWorld holds it through a unique_ptr.
struct PhysicsWorld::Impl : b2ContactListener
{
    struct Body
    {
        b2Body* body = nullptr;
        // An empty weak pointer alone could not tell a body made without an object from one whose
        // object has died. Only the second kind is to be dropped.
        bool follows = false; // has a display object that follows it
        std::weak_ptr<DisplayObject> follower;
        ListenerList<Collision> listeners;
    };
    struct Joint
    {
        b2Joint* joint = nullptr;
        // Kept so that removeBody() can find the joints that vanish along with a body.
        BodyId a = 0, b = 0;
    };
    struct Contact
    {
        // Ids rather than pointers: a listener may remove either body before this contact is
        // delivered.
        BodyId a = 0, b = 0;
        std::vector<Point> points;
    };

    explicit Impl(const PhysicsSettings& s) : world(b2Vec2(0, 0)), unitsPerMeter(s.unitsPerMeter)
    {
        world.SetContactListener(this);
    }

    b2Vec2 toMeters(Point p) const
    {
        // With 50 units per metre, 100 units become 2 m. Neither axis is flipped, so y keeps its
        // direction inside Box2D.
        return {static_cast<float>(p.x / unitsPerMeter), static_cast<float>(p.y / unitsPerMeter)};
    }
    Point toUnits(const b2Vec2& v) const { return {v.x * unitsPerMeter, v.y * unitsPerMeter}; }

    // A body whose display object is gone; it leaves at the next chance.
    static bool orphaned(const Body& body)
    {
        const auto object = body.follower.lock();
        return !object || object->removed();
    }

    const Body* find(BodyId id) const
    {
        const auto it = bodies.find(id);
        return it == bodies.end() ? nullptr : it->second.get();
    }

    // Runs inside Box2D's step: only records the contact.
    void BeginContact(b2Contact* contact) override
    {
        // Box2D is locked during a step and must not have bodies created or destroyed, which is
        // why no listener is called from here.
        b2WorldManifold manifold;
        contact->GetWorldManifold(&manifold);
        Contact c;
        // The user data holds the id that addBody() stored in the body definition.
        c.a = contact->GetFixtureA()->GetBody()->GetUserData().pointer;
        c.b = contact->GetFixtureB()->GetBody()->GetUserData().pointer;
        // Only the first pointCount entries of the manifold are filled in.
        for (int i = 0; i < contact->GetManifold()->pointCount; ++i)
            c.points.push_back(toUnits(manifold.points[i]));
        pending.push_back(std::move(c));
    }

    void deliver(BodyId self, BodyId other, const std::vector<Point>& points)
    {
        const auto it = bodies.find(self);
        // A listener called earlier in this round may have removed this body. `other` is not
        // checked, so a listener can be told of a body that no longer exists.
        if (it == bodies.end()) return;
        const auto keep = it->second; // alive while its listeners run, even if one removes it
        if (keep->follows && orphaned(*keep)) return;
        keep->listeners.dispatch(Collision{self, other, points});
    }

    void dispatchContacts()
    {
        // Taken out before any listener runs, so the list being walked stays fixed whatever the
        // listeners do to the world.
        const std::vector<Contact> contacts = std::move(pending);
        pending.clear();
        for (const Contact& c : contacts) {
            deliver(c.a, c.b, c.points);
            deliver(c.b, c.a, c.points);
        }
    }

    // Owns every b2Body and b2Joint that the maps below point to. Being declared before them, it
    // is destroyed after them.
    b2World world;
    double unitsPerMeter;
    double accumulator = 0;
    // Ordered by id, so every walk over them is in creation order.
    std::map<BodyId, std::shared_ptr<Body>> bodies;
    std::map<JointId, Joint> joints;
    std::vector<Contact> pending;
    // Raised before use, so the first id is 1 and 0 is left to mean "none"; a removed body's id is
    // not handed out again.
    BodyId lastBody = 0;
    JointId lastJoint = 0;
};

PhysicsWorld::PhysicsWorld(PhysicsSettings settings) : settings_(settings)
{
    const PhysicsSettings defaults;
    // Bad settings are replaced before Impl copies unitsPerMeter, which it divides by.
    if (!(finite(settings_.unitsPerMeter) && settings_.unitsPerMeter > 0))
        settings_.unitsPerMeter = defaults.unitsPerMeter;
    if (!(finite(settings_.stepMs) && settings_.stepMs > 0)) settings_.stepMs = defaults.stepMs;
    // With 0 steps allowed, advance() would empty the accumulator each time and nothing would ever
    // move.
    settings_.maxStepsPerAdvance = std::max(1, settings_.maxStepsPerAdvance);
    impl_ = std::make_unique<Impl>(settings_);
    // Needs impl_, whose world starts without gravity. If the given gravity is not finite, it
    // stays at zero.
    setGravity(settings_.gravity);
}

PhysicsWorld::~PhysicsWorld()
{
    // The frame listener holds `this`, so it has to go first; an attached runtime must therefore
    // still exist here.
    if (runtime_) runtime_->removeListener(frameListener_);
}

BodyId PhysicsWorld::addBody(const std::shared_ptr<DisplayObject>& object, const BodyOptions& options)
{
    if (!object || object->removed()) {
        log("physics: no display object for the body; none made");
        return 0;
    }
    // The object's x and y become the centre of the body's shape. The other overload logs its own
    // failures, so 0 is simply passed on.
    const BodyId id = addBody(Point{object->x, object->y}, object->rotation, options);
    if (id) {
        Impl::Body& body = *impl_->bodies.at(id);
        body.follows = true;
        body.follower = object;
    }
    return id;
}

BodyId PhysicsWorld::addBody(Point position, double rotation, const BodyOptions& options)
{
    if (!usable(options) || !finite(position.x) || !finite(position.y) || !finite(rotation)) {
        log("physics: a body needs a size above 0 and finite numbers; none made");
        return 0;
    }
    const BodyId id = ++impl_->lastBody;
    b2BodyDef def;
    def.type = options.type == BodyType::staticBody ? b2_staticBody : b2_dynamicBody;
    def.position = impl_->toMeters(position);
    def.angle = static_cast<float>(toRadians(rotation));
    def.userData.pointer = id;

    b2PolygonShape box;
    // Both shapes are declared outside the branch because the fixture definition points to one of
    // them until CreateFixture() has made its own copy.
    b2CircleShape circle;
    b2FixtureDef fixture;
    if (options.shape.kind == BodyShape::Kind::box) {
        // SetAsBox takes half sizes: at 50 units per metre, a width of 100 gives 1 m to each side
        // of the centre.
        const b2Vec2 half = impl_->toMeters(Point{options.shape.width / 2, options.shape.height / 2});
        box.SetAsBox(half.x, half.y);
        fixture.shape = &box;
    } else {
        circle.m_radius = static_cast<float>(options.shape.radius / impl_->unitsPerMeter);
        fixture.shape = &circle;
    }
    fixture.density = static_cast<float>(options.density);
    fixture.friction = static_cast<float>(options.friction);
    fixture.restitution = static_cast<float>(options.bounce);

    auto body = std::make_shared<Impl::Body>();
    body->body = impl_->world.CreateBody(&def);
    body->body->CreateFixture(&fixture);
    impl_->bodies[id] = std::move(body);
    return id;
}

bool PhysicsWorld::removeBody(BodyId id)
{
    const auto it = impl_->bodies.find(id);
    if (it == impl_->bodies.end()) return false;
    // Box2D destroys the body's joints with it; forget them first.
    std::erase_if(impl_->joints, [id](const auto& j) { return j.second.a == id || j.second.b == id; });
    // deliver() may still hold this Body while one of its listeners runs, so its pointer is
    // cleared and its listeners emptied before the map lets go of it.
    impl_->world.DestroyBody(it->second->body);
    it->second->body = nullptr;
    it->second->listeners.clear(); // listeners still due in this dispatch are skipped
    impl_->bodies.erase(it);
    return true;
}

bool PhysicsWorld::hasBody(BodyId id) const
{
    return impl_->find(id) != nullptr;
}

std::size_t PhysicsWorld::bodyCount() const
{
    return impl_->bodies.size();
}

std::optional<Point> PhysicsWorld::position(BodyId id) const
{
    const Impl::Body* b = impl_->find(id);
    if (!b) return std::nullopt;
    return impl_->toUnits(b->body->GetPosition());
}

std::optional<double> PhysicsWorld::rotation(BodyId id) const
{
    const Impl::Body* b = impl_->find(id);
    if (!b) return std::nullopt;
    // Box2D does not wrap the angle: after two full turns this gives 720, not 0.
    return toDegrees(b->body->GetAngle());
}

std::optional<Point> PhysicsWorld::velocity(BodyId id) const
{
    const Impl::Body* b = impl_->find(id);
    if (!b) return std::nullopt;
    return impl_->toUnits(b->body->GetLinearVelocity());
}

JointId PhysicsWorld::addPivot(BodyId a, BodyId b, Point anchor)
{
    const Impl::Body* ba = impl_->find(a);
    const Impl::Body* bb = impl_->find(b);
    // Box2D requires two distinct bodies for a joint, so a == b is refused before it gets there.
    if (!ba || !bb || a == b || !finite(anchor.x) || !finite(anchor.y)) {
        log("physics: a pivot needs two different bodies and a finite point; none made");
        return 0;
    }
    b2RevoluteJointDef def;
    // The anchor is a point of the world, and Initialize() works out each body's own anchor from
    // its present pose. Bodies should be in place before they are joined.
    def.Initialize(ba->body, bb->body, impl_->toMeters(anchor));
    const JointId id = ++impl_->lastJoint;
    impl_->joints[id] = {impl_->world.CreateJoint(&def), a, b};
    return id;
}

bool PhysicsWorld::removeJoint(JointId id)
{
    const auto it = impl_->joints.find(id);
    // Also the outcome for a joint that went away with one of its bodies, so its pointer is not
    // destroyed twice.
    if (it == impl_->joints.end()) return false;
    impl_->world.DestroyJoint(it->second.joint);
    impl_->joints.erase(it);
    return true;
}

bool PhysicsWorld::hasJoint(JointId id) const
{
    return impl_->joints.contains(id);
}

std::size_t PhysicsWorld::jointCount() const
{
    return impl_->joints.size();
}

ListenerId PhysicsWorld::addCollisionListener(BodyId id, std::function<void(const Collision&)> listener)
{
    const auto it = impl_->bodies.find(id);
    // The listener is stored with the body and goes when the body is removed; 0 means there is no
    // such body.
    return it == impl_->bodies.end() ? 0 : it->second->listeners.add(std::move(listener));
}

bool PhysicsWorld::removeCollisionListener(BodyId id, ListenerId listener)
{
    const auto it = impl_->bodies.find(id);
    return it != impl_->bodies.end() && it->second->listeners.remove(listener);
}

void PhysicsWorld::setGravity(Point g)
{
    // A gravity that is not finite leaves the previous one in force.
    if (!finite(g.x) || !finite(g.y)) return;
    impl_->world.SetGravity(impl_->toMeters(g));
}

Point PhysicsWorld::gravity() const
{
    return impl_->toUnits(impl_->world.GetGravity());
}

void PhysicsWorld::advance(double ms)
{
    if (!(ms > 0) || !finite(ms)) return;
    Impl& w = *impl_;
    // Bodies whose display objects are gone leave before they can touch anything.
    auto dropOrphans = [&] {
        // The ids are gathered first because removeBody() erases from the map being walked.
        std::vector<BodyId> gone;
        for (const auto& [id, body] : w.bodies)
            if (body->follows && Impl::orphaned(*body)) gone.push_back(id);
        for (BodyId id : gone) removeBody(id);
    };

    w.accumulator += ms;
    int steps = 0;
    // The small slack keeps a frame of exactly two steps from losing one to rounding.
    while (w.accumulator + 1e-9 >= settings_.stepMs) {
        if (steps == settings_.maxStepsPerAdvance) {
            // A long frame slows the simulation down instead of piling up work: with 10 ms steps
            // and at most 3 of them, a 100 ms frame runs 3 and the remaining 70 ms are forgotten.
            w.accumulator = 0;
            break;
        }
        // Repeated before each step, since listeners of the step before may have removed display
        // objects.
        dropOrphans();
        w.world.Step(static_cast<float>(settings_.stepMs / 1000), kVelocityIterations, kPositionIterations);
        // The rest carries over: 25 ms at 10 ms a step runs two steps and leaves 5 ms for the next
        // frame. The slack can leave this a hair below zero, which the next frame makes up.
        w.accumulator -= settings_.stepMs;
        ++steps;
        w.dispatchContacts();
    }
    // Covers objects removed by the last step's listeners, and frames too short for a step.
    dropOrphans();

    for (const auto& [id, body] : w.bodies) {
        // The object of a static body is left where it is; moving it by hand does not move the
        // body.
        if (!body->follows || body->body->GetType() == b2_staticBody) continue;
        const auto object = body->follower.lock();
        if (!object) continue;
        const Point p = w.toUnits(body->body->GetPosition());
        object->x = p.x;
        object->y = p.y;
        object->rotation = toDegrees(body->body->GetAngle());
    }
}

void PhysicsWorld::attach(Runtime& runtime)
{
    // Attaching again replaces the old listener; with both in place, the world would advance twice
    // per frame.
    if (runtime_) runtime_->removeListener(frameListener_);
    runtime_ = &runtime;
    frameListener_ = runtime.addFrameListener([this](const FrameEvent& e) { advance(e.dt); });
}

} // namespace engine
