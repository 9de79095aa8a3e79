#pragma once

// One round button of the spell bar: a disc in the player's colour, a grey disc whose radial wipe
// shows the cooldown running out, the spell's icon (the part that is dragged) and a badge with
// the charges left.
//
//   auto button = addSpellBtn(battle, *spellsmc, x, y, "strike");
//   button->addCooldown(6000);   // lengthens a cooldown already running
//   button->refresh();           // the badge follows the charge counter

#include "engine/display/Group.h"
#include "engine/display/Image.h"

#include <memory>
#include <optional>
#include <string>

namespace engine {
class Text;
}

namespace game {

class screenGame;

class SpellButton : public engine::Group
{
public:
    SpellButton(screenGame& battle, std::string id) : id(std::move(id)), battle_(&battle) {}

    std::string id;
    std::shared_ptr<engine::DisplayObject> disc;
    std::shared_ptr<engine::Image> cooldownbg;   // hidden while no cooldown runs
    std::shared_ptr<engine::DisplayObject> body; // the icon, or a dark disc without one
    std::shared_ptr<engine::DisplayObject> badge;
    std::shared_ptr<engine::Text> badgeText;
    // Milliseconds left and the whole length of the running cooldown; absent while ready.
    std::optional<double> cooldown;
    double cooldown_max = 0;

    void addCooldown(double ms);
    // The badge shows the charges; at none it fades out and the button darkens.
    void refresh();
    long long charges() const;
    // Why a release cast nothing: the empty badge comes back for a moment, or the cooldown ring
    // swells and settles.
    void flashEmptyBadge();
    void pulseCooldownRing();
    // The wipe's progress: 0 as a cooldown starts, 1 when none runs.
    double wipeProgress() const;
    void setWipeProgress(double progress);

private:
    // The icon and the disc darkened, once the badge of an empty spell has faded out.
    void dim();

    screenGame* battle_;
    bool darkened_ = false, dimmed_ = false;
};

std::shared_ptr<SpellButton> addSpellBtn(screenGame& battle, engine::Group& parent, double x, double y,
                                         const std::string& id);

} // namespace game
