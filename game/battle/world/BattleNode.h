#pragma once

#include "game/battle/map/MapDocument.h"
#include "game/battle/path/PathNode.h"
#include "game/battle/world/ActiveObj.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class DisplayObject;
class Group;
} // namespace engine

namespace game {

// A node of the battle map: road point, hive or magnet. Plain fields are the simulation state;
// `view` is the node's group in the nodes layer, drawn from them and never read back. Every node
// carries conditions (a freeze shows its ice on the node).
struct BattleNode : PathNode, ActiveObj
{
    virtual ~BattleNode() = default;

    std::string utype; // "point", "hive", "magnet"
    // Marked by the editor; the next redraw of the connections removes the node.
    bool dead = false;

    // Road points.
    bool door = false;
    std::string doorSequence; // "door1" open, "door2" closed; empty without a door

    // Hives and magnets: the owning side, 0 neutral.
    int gid = 0;

    // Hives.
    std::string htype = "normal";
    std::vector<BridgePair> bridges;

    std::shared_ptr<engine::Group> view;
    std::shared_ptr<engine::DisplayObject> doorView;   // with a door
    std::shared_ptr<engine::DisplayObject> bridgeIcon; // hives with bridges

protected:
    engine::Group* conView() override { return view.get(); }
};

} // namespace game
