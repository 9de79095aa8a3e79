/*
 * Advances the game frame by frame and routes input to the display tree. Touches and taps share
 * one path: collectHits() lists the objects under the point, deliver() offers the event to each
 * and then to the stage, and the runtime's own listeners come last. Each finger has its start
 * point and optional focus in maps keyed by touch id, which are cleared when the touch ends. A
 * finished touch may then become a tap. Mouse, key and resize events go straight to the runtime's
 * listeners.
 */
#include "engine/runtime/Runtime.h"

#include "engine/Log.h"

#include <chrono>
#include <cmath>

namespace engine {

namespace {
constexpr double kTapSlop = 10;        // content units a tap may move
constexpr double kMultiTapGapMs = 500; // between the taps of a double tap

double systemSeconds()
{
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Appends the hits under `p` (content coordinates) front to back; true when something was hit.
bool collectHits(const std::shared_ptr<DisplayObject>& object, const Affine& parentToContent, Point p,
                 std::vector<std::shared_ptr<DisplayObject>>& out)
{
    const bool shown = object->isVisible && object->alpha > 0;
    // Returning here skips the whole subtree, so children of a hidden group are not hit unless the
    // group is isHitTestable.
    if (!shown && !object->isHitTestable) return false;
    const Affine toContent = parentToContent * object->localTransform();
    if (const auto* group = dynamic_cast<const Group*>(object.get())) {
        bool hit = false;
        const auto& children = group->children();
        for (std::size_t i = children.size(); i-- > 0;)
            hit = collectHits(children[i], toContent, p, out) || hit;
        // A group has no area of its own here: it counts as hit only through a child and follows
        // its children in the list.
        if (hit) out.push_back(object);
        return hit;
    }
    // hitsLocal() works in the object's own coordinates, so the point is taken back through the
    // inverse transform.
    if (!object->hitsLocal(toContent.inverse().apply(p))) return false;
    out.push_back(object);
    return true;
}
} // namespace

const char* touchPhaseName(TouchPhase phase)
{
    switch (phase) {
    case TouchPhase::began:
        return "began";
    case TouchPhase::moved:
        return "moved";
    case TouchPhase::ended:
        return "ended";
    case TouchPhase::cancelled:
        return "cancelled";
    }
    return "";
}

// clock_ is declared before timers_ and transitions_, so it is set when they bind to *clock_. The
// clock must not be null, as it is read right here.
Runtime::Runtime(std::shared_ptr<Clock> clock, double width, double height)
    : clock_(std::move(clock)), stage_(std::make_shared<Stage>()), timers_(*clock_), transitions_(*clock_),
      wallClock_(systemSeconds), width_(width), height_(height), lastFrameTime_(clock_->milliseconds())
{
}

Runtime::~Runtime() = default;

void Runtime::setWallClock(std::function<double()> secondsSinceEpoch)
{
    // An empty function restores the system clock, so now() always has something to call.
    wallClock_ = secondsSinceEpoch ? std::move(secondsSinceEpoch) : systemSeconds;
}

bool Runtime::openURL(const std::string& url)
{
    if (!urlOpener_) {
        log("openURL: no browser here, not opened: " + url);
        return false;
    }
    if (urlOpener_(url)) return true;
    log("openURL: failed: " + url);
    return false;
}

void Runtime::step()
{
    clock_->advanceFrame();
    const double t = clock_->milliseconds();
    // The frame's time is read once, so timers, transitions and listeners work with the same t
    // even if the real clock moves on meanwhile.
    const FrameEvent event{t, t - lastFrameTime_, frame_};
    lastFrameTime_ = t;
    timers_.update(t);
    transitions_.update(t);
    frameListeners_.dispatch(event);
    // Counted last, so frameCount() still gives the running frame's index inside callbacks.
    ++frame_;
}

bool Runtime::removeListener(ListenerId id)
{
    // Ids are unique across the lists, so the search can stop at the first list that had it.
    return frameListeners_.remove(id) || touch_.remove(id) || tap_.remove(id) || mouse_.remove(id) ||
           key_.remove(id) || resize_.remove(id);
}

std::vector<std::shared_ptr<DisplayObject>> Runtime::objectsAt(double x, double y) const
{
    std::vector<std::shared_ptr<DisplayObject>> hits;
    const std::shared_ptr<DisplayObject> root = stage_;
    collectHits(root, Affine{}, {x, y}, hits);
    // An object is added after its descendants, so the root can only be the last hit.
    if (!hits.empty() && hits.back() == root) hits.pop_back(); // the stage is tried separately
    return hits;
}

// The hit list holds shared pointers, so objects stay alive during the loop even if a listener
// removes them. The event is passed by value, so each object starts from the same one.
template <class Event> bool Runtime::deliver(Event event, bool (DisplayObject::*dispatch)(Event))
{
    for (const auto& object : objectsAt(event.x, event.y)) {
        // An earlier listener may have removed it.
        if (!object->removed() && ((*object).*dispatch)(event)) return true;
    }
    return ((*stage_).*dispatch)(event);
}

bool Runtime::touch(TouchPhase phase, double x, double y, int id)
{
    // A move or end without a "began" takes its own point as the start.
    if (phase == TouchPhase::began || !starts_.contains(id)) starts_[id] = {x, y};
    const TouchStart start = starts_[id];
    TouchEvent event{phase, x, y, start.x, start.y, id, clock_->milliseconds(), nullptr};
    const bool ends = phase == TouchPhase::ended || phase == TouchPhase::cancelled;

    bool handled = false;
    // The locked pointer keeps the focused object alive during its dispatch. If it has expired or
    // was removed, the event takes the normal route.
    auto focused = focus_.contains(id) ? focus_[id].lock() : nullptr;
    if (focused && !focused->removed() && phase != TouchPhase::began) {
        handled = focused->dispatchTouch(event);
    } else {
        // Erased before delivery, so a focus that a listener sets while handling this event is
        // kept.
        focus_.erase(id);
        handled = deliver<TouchEvent>(event, &DisplayObject::dispatchTouch);
        if (!handled) handled = touch_.dispatch(event);
    }
    // The finger's state is cleared before the tap goes out, so tap listeners find no focus left
    // for it. The tap is tried even when the touch was handled, and a cancelled touch makes none.
    if (ends) {
        focus_.erase(id);
        starts_.erase(id);
        if (phase == TouchPhase::ended) detectTap(event);
    }
    return handled;
}

// Movement is tested per axis, so a shift of (9, 9) is still a tap. Each tap is compared with the
// one before it, not with the first: taps at 1000, 1400 and 1800 ms on one spot count 1, 2, 3.
// lastTap_ is shared by all fingers, and its initial time of -1e18 keeps the very first tap from
// following anything.
void Runtime::detectTap(const TouchEvent& ended)
{
    if (std::abs(ended.x - ended.xStart) > kTapSlop || std::abs(ended.y - ended.yStart) > kTapSlop) return;
    const bool follows = ended.time - lastTap_.time <= kMultiTapGapMs &&
                         std::abs(ended.x - lastTap_.x) <= kTapSlop &&
                         std::abs(ended.y - lastTap_.y) <= kTapSlop;
    lastTap_ = {ended.x, ended.y, ended.time, follows ? lastTap_.count + 1 : 1};
    tap(ended.x, ended.y, lastTap_.count);
}

// Leaves lastTap_ alone, so direct calls do not affect the counting of later taps.
bool Runtime::tap(double x, double y, int numTaps)
{
    const TapEvent event{x, y, numTaps, clock_->milliseconds(), nullptr};
    return deliver<TapEvent>(event, &DisplayObject::dispatchTap) || tap_.dispatch(event);
}

void Runtime::mouse(MouseEvent event)
{
    // Replaces whatever time the caller filled in; key() does the same.
    event.time = clock_->milliseconds();
    mouse_.dispatch(event);
}

bool Runtime::key(KeyEvent event)
{
    event.time = clock_->milliseconds();
    return key_.dispatchAll(event);
}

void Runtime::resize(double width, double height)
{
    // Stored before the dispatch, so listeners that read width() and height() see the new size.
    width_ = width;
    height_ = height;
    resize_.dispatch(ResizeEvent{width, height});
}

void Runtime::setFocus(DisplayObject* object, int touchId)
{
    if (!object) {
        focus_.erase(touchId);
        return;
    }
    // Held weakly, so a focus does not keep its object alive.
    focus_[touchId] = object->weak_from_this();
}

DisplayObject* Runtime::focus(int touchId) const
{
    const auto it = focus_.find(touchId);
    if (it == focus_.end()) return nullptr;
    const auto object = it->second.lock();
    // The raw pointer carries no ownership; it stays valid only while something else holds the
    // object.
    return object && !object->removed() ? object.get() : nullptr;
}

} // namespace engine
