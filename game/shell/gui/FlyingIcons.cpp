/*
 * Sends a burst of icons from a screen point to the top bar counter of the same kind. The target
 * is worked out once, in the main group's coordinates. Each icon then gets three transitions, one
 * for its growth and one for each axis, and the vertical one also removes the icon when it ends.
 */
#include "game/shell/gui/FlyingIcons.h"

#include "engine/runtime/Runtime.h"
#include "game/lib/ombrelHelper.h"
#include "game/shell/App.h"
#include "game/shell/gui/GuiImages.h"

namespace game {

namespace {

// The centre of the shown top bar icon of the kind, in the main group's coordinates.
std::optional<engine::Point> iconCentre(App& app, const std::string& kind)
{
    auto it = app.gui.bar.find(kind);
    if (it == app.gui.bar.end()) return std::nullopt;
    // The map can still hold a kind whose bar is gone; that counts as no icon, the same as an
    // unknown kind.
    auto icon = it->second.barico.lock();
    if (!icon || icon->removed()) return std::nullopt;
    const engine::Bounds box = icon->contentBounds();
    // A holder whose picture is missing has an empty box: its origin then.
    const engine::Point centre = box.xMin <= box.xMax
                                     ? engine::Point{(box.xMin + box.xMax) / 2, (box.yMin + box.yMax) / 2}
                                     : icon->localToContent(0, 0);
    return app.mainGroup->contentToLocal(centre.x, centre.y);
}

engine::Easing randomEasing(App& app)
{
    // Linear stands in when the list gives no name or the name matches no easing.
    const auto name = random(app.random, app.rules.easing_arr);
    engine::Easing easing = name ? engine::easingByName(*name) : nullptr;
    return easing ? easing : engine::easing::linear;
}

} // namespace

void flyIcons(App& app, const std::string& kind, engine::Point from)
{
    const auto target = iconCentre(app, kind);
    if (!target) return;
    const double sg = app.scaleGraphics;
    const engine::Point start = app.mainGroup->contentToLocal(from.x, from.y);
    engine::Transitions& transitions = app.runtime->transitions();
    for (int i = 0; i < 10; ++i) {
        auto icon = placeImage(app, *app.mainGroup, "image/ico/" + kind + ".png", start.x, start.y, sg / 4);
        // Growth ends 500 ms after the delay and the flight takes at least 1000, so an icon
        // reaches full size before it lands; the last one lands at most 900 + 1600 = 2500 ms after
        // the start.
        const double delay = static_cast<double>(app.random.range(400, 900));
        const double flight = static_cast<double>(app.random.range(1000, 1600));

        engine::TransitionOptions grow;
        grow.delay = delay;
        grow.time = 500;
        grow.easing = engine::easing::outQuad;
        transitions.to(icon, {{"xScale", sg / 2}, {"yScale", sg / 2}}, grow);

        engine::TransitionOptions alongX;
        alongX.delay = delay;
        alongX.time = flight;
        alongX.easing = randomEasing(app);
        // Copied before onComplete is set, so only the vertical transition removes the icon; both
        // share delay and time and end together. The separate random easings bend the path.
        engine::TransitionOptions alongY = alongX;
        alongY.easing = randomEasing(app);
        std::weak_ptr<engine::DisplayObject> weak = icon;
        alongY.onComplete = [weak] {
            if (auto f = weak.lock()) transitionRemoveSelfHandler(f);
        };
        transitions.to(icon, {{"x", target->x}}, alongX);
        transitions.to(icon, {{"y", target->y}}, alongY);
    }
}

} // namespace game
