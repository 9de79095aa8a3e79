#pragma once

// The spell-demonstration panel: a small self-running stage on a green grid, with miniature
// hives and units that idle, merge, explode and revive by themselves and react to spell
// demonstrations. It knows nothing of the battle's rules: hives never produce, units never
// fight, and the profile is only read (for the spells' values).
//
//   auto tv = addTV(app, *content, deadFlagOf(screen), app.W / 2, app.H - 64 * sg);
//   tv->addUnit("cyclope100", 60, -220, 0, "idle", 1, 1);
//   tv->addUnit("l5", 30, 190, 64, "idle", -1, 2);
//   tv->act("strike");                       // the spell's demonstration on the units shown
//
//   auto hive = tv->addHive(-220, -8, "normal", 3);   // scripted scenes (the battle's help)
//   tv->onMerge = [] { ... };                         // after every merge of two units
//   tv->dead = true; tv->removeSelf();                // or the owner's dead flag ends it
//
// The panel is scaled scaleGraphics / 2 and its own units have (0, 0) at its centre; its
// picture area is 680 x 320 panel units (w x h screen units). It runs its step once per frame
// until its owner is dead, it is marked dead or it is removed. Hives and units stack in the
// order they are added, in one group at the panel's origin; the effect layer (floating numbers,
// lightning, spent markers) lies above them, and what an owner inserts into the panel later
// (a pointer) lies above both.

#include "engine/display/Geometry.h"
#include "engine/display/Group.h"
#include "engine/display/Sprite.h"
#include "engine/runtime/Easing.h"
#include "game/battle/gfx/gfxGroup.h"
#include "game/lib/OutlinedText.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

struct App;

// A miniature hive: its look by type, side and level, selection brackets and upgrade sign.
class DemoHive : public engine::Group
{
public:
    std::string htype = "normal"; // "normal", "air", "heavy", "tesla", "control"
    int gid = 0;
    int lvl = 1;
    bool selected = false;

    // Rebuilds the look pieces from htype, gid and lvl.
    void recolor();
    // The given type, else the next of normal, air, heavy, tesla, control.
    void changeHType(const std::optional<std::string>& type = std::nullopt);
    void setGid(int side);
    // The brackets play "select_half" / "select_off"; each only when the state changes.
    void selectOn();
    void selectOff();
    void showUpgrade();
    void hideUpgrade();

    explicit DemoHive(App& app) : app_(app) {}

private:
    friend class TvPanel;
    void build(); // the upgrade sign and brackets, then the look
    App& app_;
    std::shared_ptr<engine::Sprite> upgrade_, selectLeft_, selectRight_;
    std::vector<std::shared_ptr<engine::DisplayObject>> look_;
};

// A miniature unit, made by the panel's addUnit. Its horizontal scale is its facing (1 looks
// right, -1 left). Its body is addUnitBody (game/lib/ombrelArt.h), which also serves a unit shown
// outside a panel.
class DemoUnit : public engine::Group
{
public:
    std::string utype;
    int gid = 0;
    double nano = 0; // the strength shown
    std::string act; // the animation playing
    std::shared_ptr<engine::Sprite> body;
    std::shared_ptr<OutlinedText> nanotxt;
    // Marked for removal: the panel's next step takes it off the stage and the list.
    bool dead = false;
    // The ice while frozen, and the steps it stays on once it has formed.
    std::shared_ptr<engine::Sprite> icemc;
    int iceTtl = 0;
    // Set on units made by the superarmor demonstration: the next demonstration turns them back.
    std::optional<int> ttr;

    // The strength text: the strength rounded up, kept readable whatever the facing.
    void refresh();
    // Adds strength; with show, a green "+n" rises above the unit.
    void addNano(double n, bool show);
    // A red "-n" rises; at 0 or below the unit explodes (strength 0, no text). Nothing when dead.
    void takeDamage(double n);
    // The body plays the sequence; a body without it keeps its picture, the act changes anyway.
    void setAct(const std::string& name);
    // A brightness flash of the body.
    void blink();

    DemoUnit(App& app, std::weak_ptr<gfxGroup> effects) : app_(app), effects_(std::move(effects)) {}

private:
    friend class TvPanel;
    void build(); // the body of the type's sheet, tinted for the side
    void floatText(const std::string& text, float r, float g, float b);
    App& app_;
    std::weak_ptr<gfxGroup> effects_;
};

class TvPanel : public engine::Group
{
public:
    double w = 0, h = 0; // screen units: 340 x 160 times scaleGraphics
    // Set by the owner to stop the panel's step (and so its demonstrations).
    bool dead = false;
    // Called after every merge of two units.
    std::function<void()> onMerge;
    // The units in creation order (dead ones leave at the next step).
    std::vector<std::shared_ptr<DemoUnit>> units;
    std::shared_ptr<gfxGroup> gfx;

    std::shared_ptr<DemoHive> addHive(double x, double y, const std::string& htype, int gid);
    // Appended to the unit list, playing the animation; facing 1 looks right, -1 left.
    std::shared_ptr<DemoUnit> addUnit(const std::string& utype, double nano, double x, double y,
                                      const std::string& animation, double facing, int gid);
    // The spell's demonstration on the units shown ("strike", "plate", "superarmor", "descent",
    // "freeze"); units left armoured by superarmor turn back first. Unknown ids only turn back.
    void act(const std::string& spell);
    // Three white strands from one panel point to another in the effect layer.
    void add_super_lighting_trace(engine::Point from, engine::Point to);
    // One step: merges, ice, animation ends, the effect layer. The panel's frame listener runs it.
    void step();

    TvPanel(App& app, std::function<bool()> ownerDead) : app_(app), ownerDead_(std::move(ownerDead)) {}

private:
    friend std::shared_ptr<TvPanel> addTV(App&, engine::Group&, std::function<bool()>, double, double);
    bool stopped() const;
    void removeDeadUnits();
    void mergeUnits();
    void stepUnit(std::shared_ptr<DemoUnit> unit);
    void flyAway(std::shared_ptr<DemoUnit> unit);
    // A transition of one of the unit's properties; `then` runs at its end while the unit lives.
    void move(const std::shared_ptr<DemoUnit>& unit, const char* property, double to, double ms,
              engine::Easing easing, std::function<void(DemoUnit&)> then = {});
    void revertArmour();
    // A new unit in the old one's place (same position and animation, facing right, side 1).
    std::shared_ptr<DemoUnit> replace(DemoUnit& old, const std::string& utype);
    void descend(double x, double y, double nano);

    App& app_;
    std::function<bool()> ownerDead_;
    std::shared_ptr<engine::Group> content_; // hives and units, under the effect layer
};

// Builds the panel in the parent at (x, y) and starts its step. `ownerDead` tells whether the
// screen that shows the panel has gone (then the step ends).
std::shared_ptr<TvPanel> addTV(App& app, engine::Group& parent, std::function<bool()> ownerDead, double x,
                               double y);

// An owner test for addTV: true once the object is gone or its `dead` field is set.
template <class Owner> std::function<bool()> deadFlagOf(const std::shared_ptr<Owner>& owner)
{
    return [weak = std::weak_ptr<Owner>(owner)] {
        auto o = weak.lock();
        return !o || o->dead;
    };
}

} // namespace game
