/*
 * Runs the loading window from fade-in through an optional time-out notice to fade-out and
 * removal. `loading_wnd` holds the current window until its closing fade ends, which is what
 * blocks a second one. Timers and fades reach this object through a weak pointer to `self_`, while
 * the notice's key and touch listeners hold a raw `this` and are dropped explicitly.
 */
#include "game/lib/LoadingWindow.h"

#include "engine/display/Rect.h"
#include "engine/display/Text.h"
#include "engine/runtime/Runtime.h"

namespace game {

namespace {
const double closeFadeMs = 300;
} // namespace

LoadingWindow::LoadingWindow(engine::Runtime& runtime, std::shared_ptr<engine::Group> host,
                             const OverlaySettings& settings)
    : runtime_(runtime), host_(std::move(host)), settings_(settings),
      self_(std::make_shared<LoadingWindow*>(this))
{
}

LoadingWindow::~LoadingWindow()
{
    // The key listener sits on the runtime, which outlives this object, so it has to be removed
    // here.
    dropListeners();
}

void LoadingWindow::show_loading(double timeoutMs, double fadeInMs)
{
    // A window taken off the stage by someone else counts as gone, so loading never locks up.
    if (loading_wnd && !loading_wnd->removed()) return;
    // A notice removed from the stage from outside may have left its key listener behind. This
    // comes before `loading_wnd` is replaced, because the touch listener is removed through the
    // old window.
    dropListeners();
    const double w = runtime_.width(), h = runtime_.height(), sg = settings_.scaleGraphics;
    auto window = std::make_shared<Window>();
    engine::Group* parent = host_ ? host_->parent() : nullptr;
    if (parent)
        parent->insert(window);
    else
        runtime_.stage().insert(window);
    auto back = window->add<engine::Rect>(w, h);
    back->x = w / 2;
    back->y = h / 2;
    back->setFillColor(0, 0, 0);
    window->dtxt = window->add<engine::Text>(settings_.text("loading"), settings_.fontMain, 24 * sg);
    window->dtxt->x = w / 2;
    window->dtxt->y = h - 40 * sg;
    loading_wnd = window;

    window->alpha = 0;
    engine::TransitionOptions fade;
    fade.time = fadeInMs;
    fade.easing = engine::easing::inQuad;
    runtime_.transitions().to(window, {{"alpha", 1}}, fade);

    if (timeoutMs == 0) return;
    // Owned by its window: the time-out of a window that is gone never fires.
    runtime_.timers().start(
        timeoutMs,
        [self = std::weak_ptr<LoadingWindow*>(self_),
         weak = std::weak_ptr<Window>(window)](const engine::TimerEvent&) {
            // The notice appears only if this object and the window still exist, closing has not
            // begun and no newer window has taken its place.
            auto owner = self.lock();
            auto win = weak.lock();
            if (owner && win && !win->dead && win == (*owner)->loading_wnd) (*owner)->showNotice(win);
        },
        1, window);
}

// Expects the current window, since dropListeners finds the touch listener through `loading_wnd`.
// Either input drops both listeners before closing, so the notice is dismissed once.
void LoadingWindow::showNotice(const std::shared_ptr<Window>& window)
{
    const double w = runtime_.width(), h = runtime_.height(), sg = settings_.scaleGraphics;
    window->notice = true;
    window->dtxt->setText(settings_.text("error"));
    auto hint = window->add<engine::Text>(
        settings_.text(settings_.options_console ? "press_any_to_continue" : "tap_to_close"),
        settings_.fontMain, 12 * sg);
    hint->x = w / 2;
    hint->y = h - 20 * sg;
    keyListener_ = runtime_.addKeyListener([this](const engine::KeyEvent& e) {
        if (e.phase != "down") return false;
        dropListeners();
        hide_loading();
        return true;
    });
    touchListener_ = window->addTouchListener([this](const engine::TouchEvent& e) {
        if (e.phase != engine::TouchPhase::ended) return false;
        dropListeners();
        hide_loading();
        return true;
    });
}

// An id of 0 means no listener, so repeated calls do nothing.
void LoadingWindow::dropListeners()
{
    if (keyListener_) runtime_.removeListener(keyListener_);
    keyListener_ = 0;
    if (touchListener_ && loading_wnd) loading_wnd->removeListener(touchListener_);
    touchListener_ = 0;
}

// A window that is fading out still counts as shown, because `dead` is not checked.
LoadingWindow::Window* LoadingWindow::shown() const
{
    Window* window = loading_wnd.get();
    return window && !window->removed() && window->parent() ? window : nullptr;
}

void LoadingWindow::setText(const std::string& text) const
{
    if (Window* window = shown(); window && window->dtxt) window->dtxt->setText(text);
}

void LoadingWindow::hide_loading(std::function<void()> callback)
{
    const std::shared_ptr<Window> window = loading_wnd;
    if (!window || window->dead || window->removed()) {
        // Going through a timer keeps the callback from running inside this call, as it does with
        // a fade.
        if (callback) runtime_.timers().start(0, [callback](const engine::TimerEvent&) { callback(); });
        // A window removed from outside is only forgotten here; one already closing is left to its
        // own fade.
        if (window && window->removed() && !window->dead) close(window);
        return;
    }
    // Set before the fade starts, so a second call takes the branch above and the time-out no
    // longer raises the notice.
    window->dead = true;
    runtime_.transitions().cancelAll(window.get()); // a fade-in still running
    engine::TransitionOptions fade;
    fade.time = closeFadeMs;
    fade.easing = engine::easing::inQuad;
    // Not owned by the window: the callback must run even if the window leaves the stage early.
    fade.onComplete = [self = std::weak_ptr<LoadingWindow*>(self_), window, callback] {
        // The callback runs while `loading_wnd` is still set, so a show_loading inside it is
        // ignored if the window is still on the stage. `self` is locked only afterwards, as the
        // callback may destroy this object.
        if (callback) callback();
        if (auto owner = self.lock())
            (*owner)->close(window);
        else
            window->removeSelf();
    };
    runtime_.transitions().to([window] { return window->alpha; }, [window](double a) { window->alpha = a; },
                              0, fade);
}

void LoadingWindow::close(const std::shared_ptr<Window>& window)
{
    // If the fading window was taken off the stage and a new one shown, the old fade ends here
    // with a different window, and the new one keeps its listeners.
    if (window == loading_wnd) {
        dropListeners();
        loading_wnd.reset();
    }
    window->removeSelf();
}

} // namespace game
