#pragma once

#include "engine/runtime/ListenerList.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game {

struct App;

// The staged loader: ten steps, one per frame, behind the loading window with a rising
// percentage; then the window closes and the resize listener is installed.
class Loader : public std::enable_shared_from_this<Loader>
{
public:
    explicit Loader(App& app);

    // Shows the loading window and installs the runner; the first step runs on the next frame.
    void start();
    bool finished() const { return finished_; }
    // The loading window's text after the last step that ran ("Loading: 18%" ...).
    const std::string& progressText() const { return progressText_; }

private:
    using Step = std::function<bool()>;
    std::vector<Step> buildSteps();
    void runFrame();
    void finish();

    App& app_;
    std::vector<Step> steps_;
    double startTime_ = 0;
    engine::ListenerId runner_ = 0;
    bool finished_ = false;
    std::string progressText_;
};

// Appends to each domain's maps list the numbers 1..100 of the map documents that name it.
void scanMapsIntoDomains(App& app);

// Rebuilds the current screen by its name after a change of the screen size.
void onScreenResized(App& app);

} // namespace game
