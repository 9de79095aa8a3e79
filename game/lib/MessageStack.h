#pragma once

#include "engine/runtime/ListenerList.h"
#include "game/lib/OverlaySettings.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Group;
class Runtime;
class Text;
} // namespace engine

namespace game {

// Short messages (toasts) stacked from the top of the screen, each fading out after its
// time-to-live. The per-frame step is registered only while toasts exist. The runtime must
// outlive the stack.
class MessageStack
{
public:
    struct Toast
    {
        std::shared_ptr<engine::Group> group; // its alpha is the toast's
        std::shared_ptr<engine::Text> dtxt;
        std::string txt;
        double ttl = 0;
        double aspeed = 1;
    };

    MessageStack(engine::Runtime& runtime, const OverlaySettings& settings);
    ~MessageStack();
    MessageStack(const MessageStack&) = delete;
    MessageStack& operator=(const MessageStack&) = delete;

    void show_msg(const std::string& text);
    // Restarts the step's clock at now and registers the step, once.
    void refresh();

    // The stack's own group; the caller places it (not yet inserted anywhere).
    const std::shared_ptr<engine::Group>& group() const { return group_; }
    const std::vector<Toast>& toasts() const { return toasts_; }
    bool stepping() const { return stepId_ != 0; }

private:
    void step();

    engine::Runtime& runtime_;
    OverlaySettings settings_;
    std::shared_ptr<engine::Group> group_;
    std::vector<Toast> toasts_; // oldest first
    double lastStep_ = 0;
    engine::ListenerId stepId_ = 0;
};

} // namespace game
