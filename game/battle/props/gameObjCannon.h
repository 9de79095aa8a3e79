#pragma once

// The decorative cannon: a base and a turret holding the barrel. It turns its turret now and then
// and recoils its barrel as if it fired; it never fires anything.
//
//   auto cannon = gameObjCannon::make(app, runtime);   // starts its endless loop
//   layer.insert(cannon);
//   cannon->removeSelf();                               // the loop stops at its next move
//
// Angles are degrees clockwise on screen; the turret aims up and to the right (-5..-25).

#include "engine/display/Group.h"

#include <functional>
#include <memory>

namespace engine {
class Runtime;
}

namespace game {

struct App;

class gameObjCannon : public engine::Group
{
public:
    // A whole number in [lo, hi]; the App's random source unless a test gives its own.
    using Draw = std::function<long long(long long lo, long long hi)>;

    static std::shared_ptr<gameObjCannon> make(App& app, engine::Runtime& runtime, Draw draw = nullptr);

    // True: the next move turns the turret; false: it recoils the barrel.
    bool ready = true;
    std::shared_ptr<engine::Group> turret;
    std::shared_ptr<engine::Group> barrel;

    // The next move; each move calls it again when it ends.
    void act();

    gameObjCannon(engine::Runtime& runtime, Draw draw) : runtime_(runtime), draw_(std::move(draw)) {}

private:
    void turn();
    void recoil();

    engine::Runtime& runtime_;
    Draw draw_;
};

} // namespace game
