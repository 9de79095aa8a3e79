#pragma once

// A squad: one animated figure of one unit type, owned by a side, carrying an amount `nano` that
// is its size, its hit points and the strength of its fire. The plain fields are the simulation;
// `view` (in the squads layer, later the top effect layer) is drawn from them.
//
//   Squad& s = battle.addUnit(hive, "l1", 20, 1);
//   s.takeDamage(12, dmg_type_normal, "dying", false, &shooter);
//   battle.unitAct(s, dt);                       // one frame of its step

#include "engine/display/Group.h"
#include "game/battle/world/ActiveObj.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Sprite;
}

namespace game {

struct BattleNode;
struct Squad;

// A damage source: a squad, a hive, or a record holding only a side (the player's spells).
struct DamageSource
{
    int gid = 0;
    double penetration = 0;
};

// One entry of a squad's path: a node id for travel by road, or a flight target (a node record
// not in the node list, or a node of the list) for flights.
struct PathStep
{
    std::string id;
    std::shared_ptr<BattleNode> point; // set for flight targets
};

// The squad's group in the squads layer; knows its squad so the layer can tell dead ones.
class SquadView : public engine::Group
{
public:
    std::weak_ptr<Squad> squad;
};

struct Squad : ActiveObj, std::enable_shared_from_this<Squad>
{
    std::string _id;
    std::string utype, itype;
    int gid = 0;
    double nano = 0, nanomax = 0;
    double speed = 0, dmg = 0, armor = 0, defense = 0;
    double dmg_crit_c = 0, dmg_crit_v = 150, penetration = 0;
    std::optional<double> eyelaser;
    double x = 0, y = 0;
    std::shared_ptr<BattleNode> hive, tar;
    std::vector<PathStep> path;
    // The current act; change it through setAct (the step's partner test reads a cached form).
    std::string act;
    bool dead = false;
    double vy = 0;
    double facing = 1; // +1 right, -1 left

    // Set by other parts of the battle.
    bool ghost = false;
    bool oneshot = false, ready = false;
    bool airborne = false;
    std::optional<std::vector<std::string>> restricted;
    bool conquer = true;
    std::function<void()> onLanding, onDead;
    std::string lamp_id;
    bool nohp = false;

    // Looks.
    std::shared_ptr<SquadView> view;
    std::shared_ptr<engine::DisplayObject> shadow;
    std::shared_ptr<engine::Sprite> body;
    std::shared_ptr<engine::Group> hpText; // none for `nohp` types
    // The body's sheet (the type's own, or the stand-in of its class) and its tint.
    std::string sheet;

    DamageSource asSource() const { return {gid, penetration}; }
    double takeDamage(double amount, int dtype, const std::string& dieAct, bool final,
                      const DamageSource* source);
    void refresh();
    bool setAct(const std::string& next);
    void setTar(std::shared_ptr<BattleNode> node);
    void setDir(double px);
    void setDirByTar();
    void setScaleX(double s);
    bool spritePlaying() const;
    void spriteRestart();
    // The new squad on success, null when no rule applies.
    Squad* upgradeType(const std::shared_ptr<BattleNode>& node, const std::optional<std::string>& type);
    void blink();
    void clear();
    engine::Sprite* getBody() const { return body.get(); }
    // Moves the view to the squad's position.
    void place();
    // Death by damage or at the end of an animation: into the top effect layer to fade.
    void dieInto(const std::string& nextAct, int ttl);

    screenGame& battle() const { return *battle_; }
    // Act "idle" or "moving": a possible partner of merges and exchanges.
    bool idleOrMoving() const { return idleOrMoving_; }

protected:
    engine::Group* conView() override { return view.get(); }
    void pauseBody(bool paused) override;
    void addArmor(double points) override { armor += points; }

private:
    friend class screenGame;
    bool sequenceShown_ = false; // the body shows the act's sequence
    std::size_t scanIndex_ = 0;  // its entry in the battle's pair-scan copy
    bool idleOrMoving_ = false;  // act is "idle" or "moving", kept by setAct
};

} // namespace game
