#pragma once

// The effect layer: a group of short-lived effects (blasts, floating numbers, lightning, dying
// squads, markers) that `turn` steps and removes once they are done. Whoever inserts a child
// describes its life in an EffectLife; the layer knows nothing of the battle.
//
//   auto layer = gfxGroup::make(app, world.get());
//   EffectLife life; life.tta = true; life.ttl = 24; life.tty = -0.6; life.isPlaying = true;
//   layer->insert(text, life);
//   layer->addGfx(x, y, "stuff3");          // a sprite of the sheet, gone when its sequence ends
//   layer->turn(frame.dt);                  // once per frame
//
// Amounts are per step (per call of `turn`), never per millisecond.

#include "engine/display/Group.h"
#include "engine/display/Sprite.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

namespace game {

struct App;

struct EffectLife
{
    bool tta = false;              // ages: moves by tty, counts ttl down, then fades out
    int ttl = 0;                   // steps before fading (tta) or before removal (ttt)
    std::optional<double> tty;     // vertical move per step (world units, negative rises), with tta
    std::optional<double> ttr;     // degrees added per step
    std::optional<double> ttscale; // both scales times (1 - ttscale) per step
    bool ttt = false;              // lives exactly ttl steps, without fading
    // The child's own step (the `light` field): called with the step's dt when set.
    std::function<void(double dt)> turnHandler;
    // Exactly false: finished, the layer removes the child. Absent: never removed by the layer.
    std::optional<bool> isPlaying;
    // For sprites, their own playing state; read instead of `isPlaying` when set.
    std::function<bool()> playing;
};

class gfxGroup : public engine::Group
{
public:
    // The layer draws its sprites and images from the App's art.
    explicit gfxGroup(App& app) : app_(app) {}
    // Makes the layer and inserts it into the parent when one is given.
    static std::shared_ptr<gfxGroup> make(App& app, engine::Group* parent = nullptr);

    // Inserts on top with the life; a child inserted by plain `Group::insert` has an empty life.
    void insert(const std::shared_ptr<engine::DisplayObject>& child, EffectLife life);
    // The child's life record (made empty when it has none); valid until the child leaves.
    EffectLife& life(const engine::DisplayObject& child);
    // Takes a sprite in (on top) that the layer removes once it stops playing (a blast, a marker
    // handed over); a sprite that is already a child just gets that life.
    void insertOneShot(const std::shared_ptr<engine::Sprite>& sprite);

    // A playing sprite of the registered sheet at (x, y), scaled, removed once it stops playing
    // (addGfxEx: null for an absent position, a stand-in that never plays for an unknown sheet).
    std::shared_ptr<engine::Sprite> addGfx(double x, double y, const std::string& sheetId, double scale = 1);
    // A child group at (x, y) scaled scaleGraphics/3 holding the image centred (newImage), ageing
    // with the values given.
    std::shared_ptr<engine::Group> addGfxImage(const std::string& path, double x, double y, int ttl,
                                               double tty, double ttr, double ttscale);

    // One step of every child, last to first.
    void turn(double dt);

private:
    struct Entry
    {
        std::weak_ptr<engine::DisplayObject> object;
        EffectLife life;
    };
    // Steps one child; true when it is finished.
    bool step(engine::DisplayObject& child, EffectLife& life, double dt);
    void forgetLeftChildren();

    App& app_;
    std::unordered_map<const engine::DisplayObject*, Entry> lives_;
};

} // namespace game
