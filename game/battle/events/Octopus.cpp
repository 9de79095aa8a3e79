/*
 * Builds an octopus out of pictures and gives it two independent motions. Each tentacle runs an
 * endless chain of scale transitions in which the end of one starts the next, while the pupil is
 * placed by the event's per-frame step. Both motions hold the battle and their display object
 * weakly and do nothing once either is gone. The eye's world position ties the parts together: the
 * tentacles are laid out around it, and the pointer's direction is measured from it.
 */
#include "game/battle/events/Octopus.h"

#include "engine/runtime/Runtime.h"
#include "game/battle/events/MapEventBuilders.h"
#include "game/battle/props/SceneryLooks.h"
#include "game/battle/screenGame.h"
#include "game/shell/App.h"

#include <array>
#include <cmath>
#include <numbers>

namespace game {

namespace {

struct Tentacle
{
    double dx, dy, scale;
};
constexpr std::array<Tentacle, 6> kTentacles = {{{130, -20, 0.8},
                                                 {-120, -20, 0.9},
                                                 {-100, -100, 1},
                                                 {110, -100, 0.7},
                                                 {40, -180, 0.4},
                                                 {-10, -185, 0.3}}};
// The pulse's (horizontal, vertical) scales, one after the other.
constexpr std::array<engine::Point, 4> kPulse = {{{0.76, 0.53}, {1.22, 1.26}, {1.19, 0.91}, {1.09, 0.8}}};

// Each transition takes its own random 300 to 400 ms, so the tentacles drift apart although all of
// them start at step 0. The step wraps round: after step 3 comes (3 + 1) % 4 = 0.
void pulse(std::weak_ptr<screenGame> battle, std::weak_ptr<engine::Group> tentacle, std::size_t step)
{
    auto b = battle.lock();
    auto t = tentacle.lock();
    if (!b || !t || t->removed()) return;
    engine::TransitionOptions o;
    o.time = static_cast<double>(b->app().random.range(300, 400));
    o.onComplete = [battle, tentacle, step] { pulse(battle, tentacle, (step + 1) % kPulse.size()); };
    b->runtime().transitions().to(t, {{"xScale", kPulse[step].x}, {"yScale", kPulse[step].y}}, o);
}

} // namespace

void lookAtPointer(screenGame& b, engine::Group& pupil)
{
    const double zoom = b.app().gameScale;
    // World to screen: at zoom 0.5 with the world layer at x = 100, the eye is at 996 * 0.5 + 100
    // = 598.
    const double eyeX = Octopus::kEyeX * zoom + b.gamemc->x;
    const double eyeY = Octopus::kEyeY * zoom + b.gamemc->y;
    const double dx = b.input.mouseX - eyeX, dy = b.input.mouseY - eyeY;
    const double d = std::sqrt(dx * dx + dy * dy);
    // With the pointer exactly on the eye there is no direction, and the divisions by d below
    // would give NaN.
    if (d == 0) return;
    // The power flattens the distance: a pointer 100 units away moves the pupil about 5 units, one
    // 1000 units away about 11.
    const double m = std::pow(d, 0.35);
    pupil.x = m * dx / d;
    pupil.y = m * dy / d;
    // The absolute values keep the angle between 0 and 90 degrees in every quadrant.
    pupil.rotation = degrees(std::atan2(std::abs(dy), std::abs(dx)));
}

std::shared_ptr<MapEvent> buildOctopus(screenGame& b)
{
    auto event = std::make_shared<Octopus>();
    std::weak_ptr<screenGame> battle = std::static_pointer_cast<screenGame>(b.shared_from_this());
    auto octopus = event->show(b.overlayLayer->add<engine::Group>());
    octopus->x = 950;
    octopus->y = 500;
    const double eyeX = Octopus::kEyeX - octopus->x, eyeY = Octopus::kEyeY - octopus->y;
    for (const Tentacle& t : kTentacles) {
        auto tentacle = octopus->add<engine::Group>();
        tentacle->x = eyeX + t.dx;
        tentacle->y = eyeY + t.dy;
        // Turns the tentacle away from the eye: an offset straight up is -90 degrees and gives 0,
        // an unturned picture; (40, -180) gives about 12.5.
        tentacle->rotation = degrees(std::atan2(t.dy, t.dx)) + 90;
        auto skin = addPicture(b.app(), *tentacle, "maps/octopus_scin.png");
        // The fixed size goes on the inner picture because the pulse overwrites the scales of the
        // outer group; the two multiply.
        skin->xScale = skin->yScale = t.scale;
        pulse(battle, tentacle, 0);
    }
    // Added after the tentacles, so the body covers their inner ends; in the eye, likewise, the
    // pupil lies between the first and the third picture.
    addPicture(b.app(), *octopus, "maps/octopus_body.png");
    auto eye = octopus->add<engine::Group>();
    eye->x = eyeX;
    eye->y = eyeY;
    addPicture(b.app(), *eye, "maps/octopus_eye1.png");
    auto pupil = addPicture(b.app(), *eye, "maps/octopus_eye2.png");
    addPicture(b.app(), *eye, "maps/octopus_eye3.png");
    event->pupil = pupil;
    // Touch-only play gives no pointer position: the pupil stays until a mouse event is seen.
    event->turn = [battle, weakPupil = std::weak_ptr<engine::Group>(pupil)](double) {
        auto b = battle.lock();
        auto p = weakPupil.lock();
        if (b && p && b->input.mouseSeen) lookAtPointer(*b, *p);
    };
    return event;
}

} // namespace game
