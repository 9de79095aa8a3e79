#pragma once

#include "engine/runtime/ListenerList.h"
#include "game/lib/DebugFigures.h"

#include <array>
#include <functional>
#include <memory>

namespace engine {
class Group;
class Runtime;
class Text;
} // namespace engine

namespace game {

struct App;

// The debug panel in the top-right corner: frame rate, resident memory, texture memory, shared
// state entries and runtime listeners, once a second, each figure with its peak. Its frame
// listener lives as long as the panel object; the runtime must outlive it.
class DebugOverlay
{
public:
    struct Sources
    {
        std::function<long long()> textureBytes; // unset: 0 (the renderer reports none yet)
        std::function<long long()> globals;      // unset: 0
    };

    // Builds the panel in `parent` at x = _W - 140, y = h / 2.
    DebugOverlay(engine::Runtime& runtime, engine::Group& parent, Sources sources);
    ~DebugOverlay();
    DebugOverlay(const DebugOverlay&) = delete;
    DebugOverlay& operator=(const DebugOverlay&) = delete;

    static constexpr double h = 150;
    const std::shared_ptr<engine::Group>& panel() const { return panel_; }
    const engine::Text& line(std::size_t i) const { return *lines_[i]; }

private:
    engine::Runtime& runtime_;
    std::shared_ptr<engine::Group> panel_;
    std::array<std::shared_ptr<engine::Text>, 5> lines_;
    DebugFigures figures_;
    engine::ListenerId frameListener_ = 0;
};

// Built only when the debug option is on at start-up; null otherwise.
std::unique_ptr<DebugOverlay> newProfiling(bool options_debug, engine::Runtime& runtime,
                                           engine::Group& parent, DebugOverlay::Sources sources);

// Entries of the application context one level deep: each member counts one, and a member
// that is a collection or a record adds its entries. Members added to App belong here too.
long long countAppState(const App& app);

} // namespace game
