#pragma once

#include <functional>
#include <optional>

namespace game {

struct App;
class ScreenObj;

// What a wait function tells the curtain: keep holding while busy; the counts, when given,
// are shown after the "downloading" text.
struct WaitState
{
    bool busy = false;
    std::optional<int> done;
    std::optional<int> total;
};

// Runs `action` (normally a changeScene) behind a curtain that fades in over 17 frames, holds
// while `wait` reports busy, then fades out over 36 frames. Dropped while another curtain is
// still fading in (`changingscene`).
void show_fade_gfx(App& app, std::function<void()> action, std::function<WaitState()> wait = {});

// The small caption with the screen's name, the version and the scale, added to a screen
// after a faded switch.
void addSceneCaption(App& app, ScreenObj& screen);
// The caption's lowest edge; what stands in the top-left corner keeps below it.
double sceneCaptionBottom(const App& app);

} // namespace game
