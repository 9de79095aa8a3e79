#pragma once

// DisplayObject: the base of everything on the stage.
//
//  - Transform: x, y (position of the anchor point in the parent), xScale, yScale, rotation
//    (degrees, clockwise on screen), applied as translate * rotate * scale.
//  - anchorX, anchorY (0..1, default 0.5): which point of the object's own box sits at (x, y).
//    Shapes and texts honour them; groups and lines do not (their origin is (x, y)).
//  - alpha multiplies down the tree; isVisible = false hides the object and its children and
//    takes them out of touch and tap delivery (isHitTestable keeps an invisible or fully
//    transparent object touchable).
//  - Ownership: a Group holds its children by std::shared_ptr; parent() is a plain pointer.
//    removeSelf() detaches the object and sets removed() on it and its whole subtree. Timers
//    and transitions with this object as owner, and callbacks holding a weak_ptr, test it.
//  - Listeners: addTouchListener / addTapListener return a token; removeListener(token)
//    drops it. They live in the object and die with it. A listener returns true to claim
//    the event (see Runtime for the delivery order).
//  - fillColor, strokeColor, strokeWidth: used by shapes and texts (texts: fillColor).
//  - fillEffect and blendMode: slots for the image effects and blending of later kinds.
//  - Numeric properties by name (for transitions): "x", "y", "xScale", "yScale", "rotation",
//    "alpha", "anchorX", "anchorY", "strokeWidth"; kinds add theirs ("width", "radius" ...).

#include "engine/display/Geometry.h"
#include "engine/display/Painter.h"
#include "engine/runtime/Events.h"
#include "engine/runtime/ListenerList.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Group;

// A named effect with numeric parameters ("brightness" {intensity 0.1}, "hue" {angle 30} ...).
// Applying it is the renderer's business; kinds that cannot show effects ignore it.
struct FillEffect
{
    std::string name;
    std::map<std::string, double, std::less<>> params;
    virtual ~FillEffect() = default;
};

class DisplayObject : public std::enable_shared_from_this<DisplayObject>
{
public:
    DisplayObject() = default;
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;
    virtual ~DisplayObject() = default;

    double x = 0, y = 0;
    double xScale = 1, yScale = 1;
    double rotation = 0;
    double alpha = 1;
    bool isVisible = true;
    bool isHitTestable = false;
    double anchorX = 0.5, anchorY = 0.5;

    Color fillColor{1, 1, 1, 1};
    Color strokeColor{1, 1, 1, 1};
    double strokeWidth = 0;
    std::shared_ptr<FillEffect> fillEffect;
    BlendMode blendMode = BlendMode::normal;

    void setFillColor(float r, float g, float b, float a = 1) { fillColor = {r, g, b, a}; }
    void setStrokeColor(float r, float g, float b, float a = 1) { strokeColor = {r, g, b, a}; }

    Group* parent() const { return parent_; }
    // True once the object (or an ancestor) was removed from its group.
    bool removed() const { return removed_; }
    // Detaches from the parent and marks this subtree removed. Safe to call again.
    void removeSelf();
    void toFront();
    void toBack();

    // The object's own box in its local coordinates (anchors applied), before its transform.
    virtual Bounds localBounds() const { return {}; }
    // Unscaled size of localBounds.
    double width() const { return localBounds().width(); }
    double height() const { return localBounds().height(); }

    Affine localTransform() const;
    // Local coordinates to content (stage) coordinates, through every ancestor.
    Affine contentTransform() const;
    Bounds contentBounds() const;
    Point localToContent(double lx, double ly) const;
    Point contentToLocal(double cx, double cy) const;

    virtual std::optional<double> property(std::string_view name) const;
    // False when the name is not a numeric property of this kind.
    virtual bool setProperty(std::string_view name, double value);

    ListenerId addTouchListener(std::function<bool(const TouchEvent&)> fn)
    {
        return touch_.add(std::move(fn));
    }
    ListenerId addTapListener(std::function<bool(const TapEvent&)> fn) { return tap_.add(std::move(fn)); }
    bool removeListener(ListenerId id) { return touch_.remove(id) || tap_.remove(id); }
    bool hasTouchListeners() const { return !touch_.empty(); }
    bool hasTapListeners() const { return !tap_.empty(); }
    // Runtime use: calls this object's listeners with target = this; true when one claimed it.
    bool dispatchTouch(TouchEvent event);
    bool dispatchTap(TapEvent event);

    // Draws this object (and children) if visible; `parentToContent` and `parentAlpha` are the
    // accumulated transform and alpha of the parent.
    void render(Painter& painter, const Affine& parentToContent, double parentAlpha) const;

    // Whether a point in local coordinates lies on the object (its local box by default).
    virtual bool hitsLocal(Point p) const { return localBounds().contains(p); }

protected:
    // Draws the object itself with its final transform and alpha.
    virtual void paint(Painter&, const Affine&, double) const {}
    virtual void markRemoved() { removed_ = true; }

private:
    friend class Group;
    Group* parent_ = nullptr;
    bool removed_ = false;
    ListenerList<TouchEvent, bool> touch_;
    ListenerList<TapEvent, bool> tap_;
};

// The box of a w x h object placed by its anchors.
Bounds anchoredBox(double w, double h, double anchorX, double anchorY);

} // namespace engine
