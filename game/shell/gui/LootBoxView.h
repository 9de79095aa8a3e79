#pragma once

// The loot box: a chest of a bottom and a lid picture with two flames (one in the lid, shown
// while hovered; one in the bottom, lit when the box opens). The shops and the end of a
// battle show their rewards with it.
//
//   auto box = newLootBox(app, *window, buttons, 0, -20 * sg, "gold", 3, 5000,
//                         [](LootBoxView& b) { b.open(); });
//
// Kind "gold" or "diamonds", index 1..5 choose the art; the caption is a number shown under the
// box with the kind's icon; the action runs when the pointer is released over the box.

#include "engine/display/Group.h"
#include "engine/particles/ParticleEmitter.h"
#include "game/shell/gui/GuiButton.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace game {

struct App;

class LootBoxView : public engine::Group
{
public:
    // The lid group (its picture and flame).
    std::shared_ptr<engine::Group> topmc;
    std::shared_ptr<engine::Group> bottom, lid; // the two pictures' holders
    // The lid's flame (burns while hovered) and the bottom flame (lit by open); both start stopped.
    std::shared_ptr<engine::ParticleEmitter> emitter, emitterBot;
    std::shared_ptr<gui_button> button; // hit size 80 x 80 units

    // Lifts the lid from its place over 2 s and lights the bottom flame; both pictures blink.
    void open();

    explicit LootBoxView(App& app) : app_(app) {}

private:
    App& app_;
};

std::shared_ptr<LootBoxView> newLootBox(App& app, engine::Group& parent, ButtonList& buttons, double x,
                                        double y, const std::string& kind, int index,
                                        std::optional<double> caption,
                                        std::function<void(LootBoxView&)> action);

} // namespace game
