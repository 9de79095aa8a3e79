#pragma once

#include "engine/display/Group.h"
#include "engine/runtime/ListenerList.h"
#include "game/lib/OverlaySettings.h"

#include <functional>
#include <memory>

namespace engine {
class Runtime;
class Text;
} // namespace engine

namespace game {

// The black full-screen window shown while the game loads. After its time-out it turns into an
// error notice that the first key press or ended touch on it dismisses; loading goes on.
// Only one window exists at a time. The runtime must outlive this object.
class LoadingWindow
{
public:
    struct Window : engine::Group
    {
        std::shared_ptr<engine::Text> dtxt; // the loaders write their percentage here
        bool dead = false;                  // closing has begun
        bool notice = false;                // the time-out turned it into the error notice
    };

    // The window goes into the host's parent (the stage when the host has none).
    LoadingWindow(engine::Runtime& runtime, std::shared_ptr<engine::Group> host,
                  const OverlaySettings& settings);
    ~LoadingWindow();
    LoadingWindow(const LoadingWindow&) = delete;
    LoadingWindow& operator=(const LoadingWindow&) = delete;

    // time-out 0: none. Ignored while a window is shown or still fading out.
    void show_loading(double timeoutMs = 13000, double fadeInMs = 500);
    // Fades the window out, then runs the callback and removes the window. With no window, or
    // one already closing, the callback runs on the next frame.
    void hide_loading(std::function<void()> callback = {});
    void loaderShow() { show_loading(); }
    void loaderClose(std::function<void()> callback) { hide_loading(std::move(callback)); }

    std::shared_ptr<Window> loading_wnd;

    // The window while it is on the stage, else null.
    Window* shown() const;
    // Puts the text on the shown window; nothing without one.
    void setText(const std::string& text) const;

private:
    void showNotice(const std::shared_ptr<Window>& window);
    void dropListeners();
    void close(const std::shared_ptr<Window>& window);

    engine::Runtime& runtime_;
    std::shared_ptr<engine::Group> host_;
    OverlaySettings settings_;
    engine::ListenerId keyListener_ = 0;
    engine::ListenerId touchListener_ = 0;
    // Timers and fades may end after this object is gone; they check this first.
    std::shared_ptr<LoadingWindow*> self_;
};

} // namespace game
