#pragma once

// map19: a sign hangs between four chains over the middle of the map. Tapping it flashes it; once
// hives 1, 2, 12 and 13 all belong to one side (neutral counts as a side) a tap makes it fall: the
// chains tear, the sign drops onto the floors between the lower road points and, from then on,
// every squad beneath it explodes. A boss of side 2 that may take only hives 7, 9 and 8 (never for
// its side) guards the right; hive 7 is the player's alone. In an autoplayed battle the sign is
// tapped as the story tells a player to: once the four hives fly one flag.

#include "engine/display/Group.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/battle/events/MapEvents.h"

namespace game {

struct FallingSign : MapEvent
{
    // The squads whose position lies strictly inside this box around the sign are crushed.
    static constexpr double kCrushWidth = 150, kCrushHeight = 420;

    std::weak_ptr<screenGame> battle;
    std::weak_ptr<engine::Group> sign;
    std::weak_ptr<engine::DisplayObject> flashing; // the picture that flashes when tapped
    // Anchors and links of the four chains in creation order, each chain's anchor first.
    struct ChainPiece
    {
        std::weak_ptr<engine::DisplayObject> obj;
        bool anchor = false;
    };
    std::vector<ChainPiece> chain;
    std::vector<engine::BodyId> floors;
    engine::BodyId signBody = 0;
    bool fallen = false;

    void tap();
    // Autoplay, once per frame: taps the sign the first time hives 1, 2, 12 and 13 belong to one
    // side other than neutral (neutral hives fly no flag).
    void tapWhenTold();
    // Once per frame after the fall.
    void crush();

private:
    bool hivesShareASide(const screenGame& b) const;
    void fall(screenGame& b, engine::PhysicsWorld& physics);
    void wakeChain(screenGame& b, engine::PhysicsWorld& physics);
};

} // namespace game
