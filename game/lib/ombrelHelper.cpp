/*
 * Holds stateless helpers for display groups, distances, hit tests, blinks, text fitting and
 * string handling. The distance functions build on getDD, and the three text fitters share one
 * shrinking loop that differs only in its size test. Both blink functions filter objects through
 * hasFill and then pass them to blinkFill, which animates a brightness effect on the runtime's
 * transitions.
 */
#include "game/lib/ombrelHelper.h"

#include "engine/display/Line.h"
#include "engine/media/Effects.h"
#include "engine/runtime/Easing.h"

#include <algorithm>
#include <cmath>

namespace game {

double getTimer(const engine::Runtime& runtime)
{
    return runtime.systemTimer();
}

std::shared_ptr<engine::Group> newGroup(engine::Group& parent)
{
    return parent.add<engine::Group>();
}

void cleanGroup(engine::Group& group)
{
    while (group.numChildren() > 0) group.removeAt(0);
}

DD getDD(XY a, XY b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    return {dx * dx + dy * dy, dx, dy};
}

double get_dd(XY a, XY b)
{
    return getDD(a, b).dd;
}

// Stays squared, so compare it with a squared radius: (0, 0) to (3, 4) gives 25.
double get_dd_ex(double x1, double y1, double x2, double y2)
{
    return (x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1);
}

Distance distance(XY a, XY b)
{
    const DD d = getDD(a, b);
    return {std::sqrt(d.dd), d.dx, d.dy};
}

// The larger of the two axis distances, not the straight line: (0, 0) to (3, -7) gives 7.
double getRD(XY a, XY b)
{
    return std::max(std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

// Uses the object's own x and y as the centre, so the point must be in the coordinates of the
// object's parent.
bool hit_test_rec(const engine::DisplayObject* object, double w, double h, double x, double y)
{
    return object && hit_test_rec_ex(object->x, object->y, w, h, x, y);
}

bool hit_test_rec_ex(double cx, double cy, double w, double h, double x, double y)
{
    // With cx 100 and w 80, x has to lie strictly between 60 and 140.
    return cx - w / 2 < x && x < cx + w / 2 && cy - h / 2 < y && y < cy + h / 2;
}

// Works by exclusion: whatever is neither a group nor a line counts as filled, so a new display
// type without a fill has to be added here.
bool hasFill(const engine::DisplayObject& object)
{
    return !dynamic_cast<const engine::Group*>(&object) && !dynamic_cast<const engine::Line*>(&object);
}

namespace {

// A brightness effect on the object's fill moving from `from` to `to`, then removed (if the
// object still carries it). Owned by the object: it ends silently when the object goes.
void blinkFill(engine::Runtime& runtime, const std::shared_ptr<engine::DisplayObject>& object, double from,
               double to)
{
    auto effect = engine::makeEffect("brightness", {{"intensity", from}});
    object->fillEffect = effect;
    engine::TransitionOptions options;
    options.time = 100;
    options.easing = engine::easing::inQuad;
    options.onComplete = [weak = std::weak_ptr<engine::DisplayObject>(object), effect] {
        // Comparing the effect keeps an older blink from removing the effect of a newer one
        // started on the same object. The weak pointer keeps the callback from holding the object
        // alive.
        if (auto o = weak.lock(); o && o->fillEffect == effect) o->fillEffect.reset();
    };
    runtime.transitions().to([effect] { return effect->params["intensity"]; },
                             [effect](double v) { effect->params["intensity"] = v; }, to, options, object);
}

} // namespace

// Brightens from 0 to 0.5 and then drops back at once, when the effect is removed.
void transitionBlink(engine::Runtime& runtime, const std::shared_ptr<engine::DisplayObject>& object)
{
    if (object && hasFill(*object)) blinkFill(runtime, object, 0, 0.5);
}

// Starts bright at 0.3 and fades to 0. For a group only direct children with a fill blink; nested
// groups and lines are skipped.
void transitionGroupBlink(engine::Runtime& runtime, const std::shared_ptr<engine::DisplayObject>& object)
{
    if (!object) return;
    if (hasFill(*object)) return blinkFill(runtime, object, 0.3, 0);
    if (auto* group = dynamic_cast<engine::Group*>(object.get()))
        for (const auto& child : group->children())
            if (child && hasFill(*child)) blinkFill(runtime, child, 0.3, 0);
}

void transitionRemoveSelfHandler(const std::shared_ptr<engine::DisplayObject>& object)
{
    if (object && !object->removed()) object->removeSelf();
}

namespace {

// Measures again after each step and stops at size 5 or below, so the text can still be too big at
// the end. From 7 it tries 6 and 5; from 5.5 it ends at 4.5.
template <class TooBig> void fitText(engine::Text& text, std::optional<double> startSize, TooBig tooBig)
{
    if (startSize) text.setSize(*startSize);
    while (tooBig() && text.size() > 5) text.setSize(text.size() - 1);
}

} // namespace

void fitTextFildByW(engine::Text& text, double maxWidth, std::optional<double> startSize)
{
    fitText(text, startSize, [&] { return text.contentBounds().width() > maxWidth; });
}

void fitTextFildByH(engine::Text& text, double maxHeight, std::optional<double> startSize)
{
    fitText(text, startSize, [&] { return text.contentBounds().height() > maxHeight; });
}

void fitTextFildByWH(engine::Text& text, double maxWidth, double maxHeight, std::optional<double> startSize)
{
    fitText(text, startSize, [&] {
        const engine::Bounds b = text.contentBounds();
        return b.width() > maxWidth || b.height() > maxHeight;
    });
}

std::vector<std::string> string_split(std::string_view text, std::string_view separator)
{
    if (separator.empty()) return {std::string(text)};
    std::vector<std::string> pieces;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(separator, from)) != std::string_view::npos;
         from = at + separator.size()) {
        // The loop step still moves `from` past the separator. Only a match at position 0 is
        // dropped: "VSVSa" split by "VS" gives an empty piece and "a".
        if (at == 0) continue; // an empty piece at the very start is dropped
        pieces.emplace_back(text.substr(from, at - from));
    }
    if (from < text.size()) pieces.emplace_back(text.substr(from));
    return pieces;
}

std::string replaceAll(std::string_view text, std::string_view from, std::string_view to)
{
    if (from.empty()) return std::string(text);
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    // The search resumes after the match in the source text, so inserted text is not scanned
    // again: replacing "a" by "aa" in "aa" gives "aaaa" and ends.
    for (std::size_t at; (at = text.find(from, pos)) != std::string_view::npos; pos = at + from.size()) {
        out.append(text.substr(pos, at - pos));
        out.append(to);
    }
    out.append(text.substr(pos));
    return out;
}

} // namespace game
