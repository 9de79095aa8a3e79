#pragma once

// A hive: a node of the battle map owned by a side (0 neutral) that works on a reload clock of
// 6000 ms. A normal hive makes or fills light squads, a heavy hive upgrades a light defender, a
// tesla hive shoots the nearest enemy squad; every owned hive rebuilds its barrier.
//
//   Hive& h = battle.addHive(x, y, "3", "tesla", {});
//   h.turn(dt); h.turnCons(dt);                 // the frame loop, outside the editor
//   if (!h.captureByUnit(squad)) ...            // a squad arriving

#include "game/battle/world/BattleNode.h"

#include <optional>
#include <string>

namespace engine {
class Sprite;
class Text;
} // namespace engine

namespace game {

struct Squad;

struct Hive : BattleNode
{
    double nanoadd = 10;
    int lvl = 1;
    double bp = 0, bpmax = 0;
    double reload = 0, reloadmax = 6000;
    std::optional<double> sleep;
    bool upgradeable = false;
    double teslaX = 0, teslaY = -180, teslaR = 330;
    bool selected = false;
    std::optional<double> touchTime;
    std::optional<int> restricted;

    // Pictures, drawn from the fields above.
    std::shared_ptr<engine::Text> barrierText;
    std::shared_ptr<engine::Sprite> upgradeSign;
    std::shared_ptr<engine::Sprite> selectLeft, selectRight;
    std::shared_ptr<engine::DisplayObject> editorCircle;
    std::shared_ptr<engine::DisplayObject> bodyLook, topLook, levelLook, armorIcon, teslaBase, flag;
    std::shared_ptr<engine::Sprite> bodySprite; // the body when it is an animation

    void addBarrier(double n);
    void turn(double dt);
    bool tryToLlvUp();
    void recolor();
    void changeHType(const std::optional<std::string>& type = std::nullopt);
    void selectOn();
    void selectOff();
    void upgradeRefresh();
    bool captureByUnit(Squad& squad);

    // 15 + 5 x lvl.
    double upgradeCost() const { return 15 + 5 * lvl; }
    // floor(nanoadd x (0.5 + lvl / 2) + the side's skill nanoadd).
    double productionAmount() const;

    screenGame& battle() const { return *battle_; }

private:
    void showReloading();
    void spark();
    // Item 5's work by type; true when the turn ends there.
    bool work();
    bool produce();
};

} // namespace game
