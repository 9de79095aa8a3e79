/*
 * Places an object in its tree, turns coordinates between local and content space, and gives
 * transitions access to fields by name. Transforms are not cached: each query walks the parent
 * pointers up to the root, so a changed field counts at once. Drawing goes the other way, with
 * render() taking the parent's accumulated transform and alpha and handing the combined values to
 * paint().
 */
#include "engine/display/DisplayObject.h"

#include "engine/display/Group.h"

#include <cmath>
#include <numbers>

namespace engine {

Bounds anchoredBox(double w, double h, double anchorX, double anchorY)
{
    const double left = -w * anchorX, top = -h * anchorY;
    return {left, top, left + w, top + h};
}

void DisplayObject::removeSelf()
{
    if (parent_) {
        // The group may hold the last reference, so this object can be gone when the call returns;
        // touch no member after it.
        parent_->remove(this);
    } else if (!removed_) {
        // Without a parent there is no list to leave, but the subtree must still be marked, once.
        markRemoved();
    }
}

void DisplayObject::toFront()
{
    if (parent_) parent_->toFront(this);
}

void DisplayObject::toBack()
{
    if (parent_) parent_->toBack(this);
}

Affine DisplayObject::localTransform() const
{
    const double radians = rotation * std::numbers::pi / 180.0;
    const double cs = std::cos(radians), sn = std::sin(radians);
    // With rotation 90 and both scales 2, local (1, 0) lands at (0, 2) from the anchor point,
    // which is downwards on screen.
    return {cs * xScale, sn * xScale, -sn * yScale, cs * yScale, x, y};
}

Affine DisplayObject::contentTransform() const
{
    Affine m = localTransform();
    // Each ancestor is multiplied on the left so that it acts after what lies below it: x = 10
    // inside a parent with x = 100 and xScale = 2 gives 2 * 10 + 100 = 120.
    for (const DisplayObject* p = parent_; p; p = p->parent_) m = p->localTransform() * m;
    return m;
}

Bounds DisplayObject::contentBounds() const
{
    return contentTransform().apply(localBounds());
}

Point DisplayObject::localToContent(double lx, double ly) const
{
    return contentTransform().apply(Point{lx, ly});
}

Point DisplayObject::contentToLocal(double cx, double cy) const
{
    return contentTransform().inverse().apply(Point{cx, cy});
}

std::optional<double> DisplayObject::property(std::string_view name) const
{
    if (name == "x") return x;
    if (name == "y") return y;
    if (name == "xScale") return xScale;
    if (name == "yScale") return yScale;
    if (name == "rotation") return rotation;
    if (name == "alpha") return alpha;
    if (name == "anchorX") return anchorX;
    if (name == "anchorY") return anchorY;
    if (name == "strokeWidth") return strokeWidth;
    return std::nullopt;
}

bool DisplayObject::setProperty(std::string_view name, double value)
{
    double* field = name == "x"             ? &x
                    : name == "y"           ? &y
                    : name == "xScale"      ? &xScale
                    : name == "yScale"      ? &yScale
                    : name == "rotation"    ? &rotation
                    : name == "alpha"       ? &alpha
                    : name == "anchorX"     ? &anchorX
                    : name == "anchorY"     ? &anchorY
                    : name == "strokeWidth" ? &strokeWidth
                                            : nullptr;
    if (!field) return false;
    *field = value;
    return true;
}

bool DisplayObject::dispatchTouch(TouchEvent event)
{
    // The event is a by-value copy, so setting the target does not alter the caller's event.
    event.target = this;
    return touch_.dispatch(event);
}

bool DisplayObject::dispatchTap(TapEvent event)
{
    event.target = this;
    return tap_.dispatch(event);
}

void DisplayObject::render(Painter& painter, const Affine& parentToContent, double parentAlpha) const
{
    if (!isVisible || alpha <= 0) return;
    // Alpha above 1 is cut so that it cannot brighten past the parent: 1.5 under a parent alpha of
    // 0.5 gives 0.5.
    paint(painter, parentToContent * localTransform(), parentAlpha * std::min(alpha, 1.0));
}

} // namespace engine
