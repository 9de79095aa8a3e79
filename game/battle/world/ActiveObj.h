#pragma once

// Timed conditions ("armor", "freeze") carried by squads and nodes. `makeActiveObj` prepares an
// object; `addCon`, `removeCon` and `turnCons` keep its list and the effects on the object: armour
// points on a squad, the ice sprite and a paused body while frozen.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Group;
class Sprite;
} // namespace engine

namespace game {

class screenGame;

struct Condition
{
    double ttl = 0;   // milliseconds left
    std::string act;  // "armor" or "freeze"
    double power = 0; // armour points
    bool dead = false;
};

struct ActiveObj
{
    virtual ~ActiveObj() = default;

    int _frozen = 0;
    std::vector<std::shared_ptr<Condition>> cons;
    std::shared_ptr<engine::Sprite> ice;

    bool frozen() const { return _frozen > 0; }
    void addCon(Condition cond);
    void removeCon(Condition& cond);
    void turnCons(double dt);

protected:
    // What a condition acts on: the battle, the object's group, and for squads the body and armour.
    screenGame* battle_ = nullptr;
    virtual engine::Group* conView() = 0;
    virtual void pauseBody(bool paused) { (void)paused; }
    virtual void addArmor(double points) { (void)points; }

    friend void makeActiveObj(screenGame& battle, ActiveObj& obj);
};

void makeActiveObj(screenGame& battle, ActiveObj& obj);

} // namespace game
