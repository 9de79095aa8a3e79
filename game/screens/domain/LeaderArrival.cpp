/*
 * Chains two stages of transitions: a beam drops from above the screen, and when its move
 * completes, land unfolds the leader's portrait while the beam widens and dissolves. Both objects
 * are created up front in the screen's leaderLayer, the portrait staying hidden until the beam is
 * down. The completion callbacks hold them weakly, and the ones that carry the sequence on also
 * check the screen's dead flag, so it stops if the screen goes away midway.
 */
#include "game/screens/domain/LeaderArrival.h"

#include "engine/runtime/Runtime.h"
#include "game/lib/ombrel.h"
#include "game/lib/ombrelHelper.h"
#include "game/screens/domain/screenDomain.h"
#include "game/shell/App.h"
#include "game/shell/gui/GuiImages.h"

namespace game {

namespace {

constexpr double kPortraitHeight = 900; // portraits are taken as this many units high

engine::TransitionOptions eased(double ms, engine::Easing easing, std::function<void()> done = {})
{
    engine::TransitionOptions o;
    o.time = ms;
    o.easing = easing;
    o.onComplete = std::move(done);
    return o;
}

// The portrait unfolds from a sliver and blinks once; the beam widens and fades away.
void land(App& app, ScreenDomain& screen, const std::shared_ptr<engine::Group>& beam,
          const std::shared_ptr<engine::Group>& portrait)
{
    const double sg = app.scaleGraphics;
    portrait->isVisible = true;
    // The portrait was added after the beam, so without this it would be drawn over the beam while
    // unfolding.
    beam->DisplayObject::toFront();
    // Shrinks by a tenth per step until the portrait fits the screen height: with H = 640 and a
    // first scale of 1, 900 units become 590.49 after four steps.
    double scale = sg * app.leadersScale / 4;
    while (kPortraitHeight * scale > app.H) scale *= 0.9;
    portrait->x = 90 * sg;
    // Half the scaled height above the bottom edge, so the portrait stands on that edge at
    // whatever scale the loop left.
    portrait->y = app.H - kPortraitHeight * scale / 2;
    portrait->yScale = scale;
    portrait->xScale = 0.01;
    portrait->alpha = 0;

    engine::Runtime& runtime = *app.runtime;
    std::weak_ptr<ScreenDomain> weakScreen =
        std::static_pointer_cast<ScreenDomain>(screen.shared_from_this());
    std::weak_ptr<engine::Group> weakPortrait = portrait;
    runtime.transitions().to(portrait, {{"xScale", scale}, {"alpha", 1}},
                             eased(600, engine::easing::inQuad, [&runtime, weakScreen, weakPortrait] {
                                 auto s = weakScreen.lock();
                                 auto p = weakPortrait.lock();
                                 if (s && !s->dead && p) transitionGroupBlink(runtime, p);
                             }));
    std::weak_ptr<engine::Group> weakBeam = beam;
    runtime.transitions().to(beam, {{"xScale", beam->xScale * 4}, {"alpha", 0}},
                             eased(1100, engine::easing::outQuad, [weakBeam] {
                                 if (auto b = weakBeam.lock()) b->removeSelf();
                             }));
}

} // namespace

void leaderArrival(App& app, ScreenDomain& screen, const std::string& leader)
{
    const double sg = app.scaleGraphics;
    // Over the picture, under the mission points, which stay in sight.
    engine::Group& front = *screen.leaderLayer;
    auto beam = placeImage(app, front, "image/laser_blue.png", 90 * sg, 0, 1);
    beam->xScale = sg / 2;
    beam->yScale = 2 * sg;
    const auto picture = pictureOf(*beam);
    // A picture 300 high at yScale 2 gives 600: the centre then travels from -300 to H - 300,
    // which takes the lower edge from the top of the screen to its bottom. Without a picture the
    // height counts as 0.
    const double beamHeight = (picture ? picture->height() : 0) * beam->yScale;
    beam->y = -beamHeight / 2;

    auto portrait = newImage(app, front, "image/leaders/" + leader + ".png");
    portrait->isVisible = false;
    screen.leader = portrait;

    std::weak_ptr<ScreenDomain> weakScreen =
        std::static_pointer_cast<ScreenDomain>(screen.shared_from_this());
    std::weak_ptr<engine::Group> weakBeam = beam, weakPortrait = portrait;
    app.runtime->transitions().to(
        beam, {{"y", app.H - beamHeight / 2}},
        eased(600, engine::easing::inQuad, [&app, weakScreen, weakBeam, weakPortrait] {
            auto s = weakScreen.lock();
            auto b = weakBeam.lock();
            auto p = weakPortrait.lock();
            if (s && !s->dead && b && p) land(app, *s, b, p);
        }));
}

} // namespace game
