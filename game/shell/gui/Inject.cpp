/*
 * Feeds touch and mouse input into one picking routine and keeps the highlight flags of a screen's
 * button records in step with it. Touches reach hoverButtons directly, while mouse events only
 * store a position that the frame listener consumes. A release hovers first and then runs the
 * picked record's action. Callbacks may change the list or remove the screen, so records and
 * actions are held by copies while they run.
 */
#include "game/shell/gui/Inject.h"

#include "engine/runtime/Runtime.h"
#include "game/shell/App.h"
#include "game/shell/director/ScreenObj.h"
#include "game/shell/gui/Window.h"

namespace game {

namespace {

// Bounds are exclusive: with r = 20, an offset of (12, 16) gives 400 < 400 and misses. A record
// with neither a radius nor a size is therefore never hit.
bool hits(const gui_button& button, double d2, double dx, double dy)
{
    if (button.r) return d2 < *button.r * *button.r;
    return -button.w / 2 < dx && dx < button.w / 2 && -button.h / 2 < dy && dy < button.h / 2;
}

// The window itself counts as inside, as does a descendant at any depth.
bool inside(const engine::DisplayObject& object, const engine::DisplayObject& window)
{
    for (const engine::DisplayObject* o = &object; o; o = o->parent())
        if (o == &window) return true;
    return false;
}

// The release: the entry under the point acts, then is unhighlighted (if it still stands).
void release(App& app, ButtonList& buttons, double x, double y)
{
    // The action belongs to the button under the release point, wherever the touch began. The
    // local pointer also keeps the record alive if the action empties the list.
    auto button = hoverButtons(app, buttons, x, y);
    if (!button || !button->act) return;
    auto act = button->act; // the action may drop the record's own copy
    act();
    button->_selected = false;
    if (button->object() && button->onOut) button->onOut();
}

// A plain display object has no right-button action and is passed over.
void runActRight(engine::DisplayObject& screen)
{
    auto* obj = dynamic_cast<ScreenObj*>(&screen);
    if (!obj || !obj->actRight) return;
    // Copied so that the function survives its own call even if it clears the member or removes
    // the screen.
    auto actRight = obj->actRight;
    actRight();
}

// What the mouse and frame listeners of one screen share.
struct PointerState
{
    double x = 0, y = 0;
    bool moved = false;
    bool rightDown = false;
    engine::ListenerId mouse = 0, frame = 0;
};

} // namespace

std::shared_ptr<gui_button> pickButton(ButtonList& buttons, double x, double y,
                                       const engine::DisplayObject* modal)
{
    std::shared_ptr<gui_button> candidate;
    double best = 99999999999;
    // Walking backwards makes the erase harmless: only entries already visited shift down.
    for (std::size_t i = buttons.size(); i-- > 0;) {
        auto object = buttons[i]->object();
        if (!object) {
            buttons.erase(buttons.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        const engine::Point origin = object->localToContent(0, 0);
        const double dx = x - origin.x, dy = y - origin.y;
        const double d2 = dx * dx + dy * dy;
        // The distance test comes first, so disabledWhen is asked only of entries nearer than the
        // best so far.
        if (d2 < best && buttons[i]->enabled() && hits(*buttons[i], d2, dx, dy) &&
            (!modal || buttons[i]->overModal || inside(*object, *modal))) {
            candidate = buttons[i];
            best = d2;
        }
    }
    return candidate;
}

std::shared_ptr<gui_button> hoverButtons(App& app, ButtonList& buttons, double x, double y)
{
    const std::shared_ptr<ModalWindow> modal = openModalWindow(app);
    auto candidate = pickButton(buttons, x, y, modal.get());
    // onOver and the hint fire only on the change to highlighted, not on each move within the
    // button. They run before the previous button's onOut.
    if (candidate && !candidate->_selected) {
        candidate->_selected = true;
        if (candidate->onOver) candidate->onOver();
        if (candidate->hint && app.hints) app.hints->addHint(candidate->hint, "map");
    }
    // Index loop: an onOver or onOut may add to the list.
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        auto button = buttons[i];
        if (button == candidate || !button->_selected) continue;
        button->_selected = false;
        if (button->onOut) button->onOut();
    }
    if (!candidate && app.hints) app.hints->removeHint("map");
    return candidate;
}

void inject(App& app, const std::shared_ptr<engine::DisplayObject>& screen, ButtonList& buttons)
{
    if (!screen || !app.runtime) return;
    App* a = &app;
    ButtonList* list = &buttons; // a member of the screen: alive while the screen is
    std::weak_ptr<engine::DisplayObject> weak = screen;
    const auto alive = [weak] {
        auto s = weak.lock();
        return s && !s->removed() ? s : nullptr;
    };

    screen->addTouchListener([a, list](const engine::TouchEvent& e) {
        if (e.phase == engine::TouchPhase::began || e.phase == engine::TouchPhase::moved)
            hoverButtons(*a, *list, e.x, e.y);
        else
            release(*a, *list, e.x, e.y);
        return false;
    });

    engine::Runtime* rt = app.runtime;
    // Shared because the listener ids are known only after registration, when the closures that
    // need them already exist.
    auto state = std::make_shared<PointerState>();
    // Whichever listener first finds the screen gone removes both.
    const auto end = [rt, state] {
        rt->removeListener(state->mouse);
        rt->removeListener(state->frame);
    };
    state->mouse = rt->addMouseListener([state, alive, end](const engine::MouseEvent& e) {
        auto s = alive();
        if (!s) return end();
        state->x = e.x;
        state->y = e.y;
        state->moved = true;
        // Only the change from up to down counts: states up, down, down, up, down run the action
        // twice.
        const bool wasDown = state->rightDown;
        state->rightDown = e.isSecondaryButtonDown;
        if (e.isSecondaryButtonDown && !wasDown) runActRight(*s);
    });
    state->frame = rt->addFrameListener([a, list, state, alive, end](const engine::FrameEvent&) {
        // Must come before any use of `list`, which points into the screen and would dangle after
        // it.
        if (!alive()) return end();
        if (!state->moved) return;
        // Cleared before the hover, so a mouse event raised during its callbacks still counts for
        // the next frame.
        state->moved = false;
        hoverButtons(*a, *list, state->x, state->y);
    });
}

} // namespace game
