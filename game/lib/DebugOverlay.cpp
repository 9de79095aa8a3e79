/*
 * Draws the debug figures as a panel of text lines and refreshes them from a frame listener. The
 * closure handed to the figures object gathers process memory, the optional sources and the
 * runtime's listener count, and runs only when a second has passed. The factory makes no panel
 * when debugging is off, so nothing is measured then.
 */
#include "game/lib/DebugOverlay.h"

#include "engine/display/Group.h"
#include "engine/display/Rect.h"
#include "engine/display/Text.h"
#include "engine/runtime/Runtime.h"
#include "game/shell/App.h"

namespace game {

DebugOverlay::DebugOverlay(engine::Runtime& runtime, engine::Group& parent, Sources sources)
    : runtime_(runtime), panel_(parent.add<engine::Group>()),
      figures_([&runtime, sources = std::move(sources)] {
          LoadFigures f;
          f.coreMb = residentMegabytes();
          f.texMb = sources.textureBytes ? sources.textureBytes() / 1048576 : 0;
          f.globals = sources.globals ? sources.globals() : 0;
          f.listeners = static_cast<long long>(runtime.listenerCount());
          return f;
      })
{
    panel_->x = runtime.width() - 140;
    panel_->y = h / 2;
    auto back = panel_->add<engine::Rect>(130, h);
    back->setFillColor(0, 0, 0);
    back->alpha = 0.8;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        lines_[i] = panel_->add<engine::Text>(figures_.lines()[i], "", 20);
        // With the panel at y 75, the lines stand at -60 to 60 around its origin, which is 15 to
        // 135 in the parent.
        lines_[i]->y = -60 + 30 * double(i);
    }
    frameListener_ = runtime_.addFrameListener([this](const engine::FrameEvent& e) {
        // Until the figures change, the text objects are left untouched.
        if (!figures_.frame(e.dt)) return;
        for (std::size_t i = 0; i < lines_.size(); ++i) lines_[i]->setText(figures_.lines()[i]);
    });
}

DebugOverlay::~DebugOverlay()
{
    // The listener holds a raw `this`, so it must not outlive the object.
    runtime_.removeListener(frameListener_);
}

std::unique_ptr<DebugOverlay> newProfiling(bool options_debug, engine::Runtime& runtime,
                                           engine::Group& parent, DebugOverlay::Sources sources)
{
    if (!options_debug) return nullptr;
    return std::make_unique<DebugOverlay>(runtime, parent, std::move(sources));
}

long long countAppState(const App& app)
{
    // The context's members, each one entry, plus what the collection members hold.
    constexpr long long kMembers = 37;
    long long n = kMembers;
    // Only the effects' entries are added here; the member itself is already within kMembers,
    // which is kept by hand.
    if (app.sfx) n += static_cast<long long>(app.sfx->entryCount());
    const Rules& r = app.rules;
    n += static_cast<long long>(r.gid_stats.size() + r.domains.size() + r.commanders.size() +
                                r.commanders_arr.size() + r.unit_types.size() + r.unit_offsets.size() +
                                r.unit_stats.size() + r.spells_list.size() + r.game_prms.size() +
                                r.easing_arr.size() + r.shopGoldItems.size() + r.showDiamondsitems.size());
    n += static_cast<long long>(app.login_obj.items.size() + app.login_obj.maps_stats.size());
    return n;
}

} // namespace game
