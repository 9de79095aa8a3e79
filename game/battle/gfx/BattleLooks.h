#pragma once

// How battle things look: one function per look, drawn from the game's art where it has one.

#include "engine/display/Geometry.h"
#include "game/lib/ombrelArt.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class DisplayObject;
class Random;
class Group;
class Sprite;
class Text;
struct FillEffect;
} // namespace engine

namespace game {

struct App;
class gfxGroup;

// Texts outlined by four black copies shifted by `outline` left, right, up and down under the
// front copy. The group's last child is the front text.
std::shared_ptr<engine::Group> makeOutlinedText(const std::string& text, double size, double outline = 1);
void setOutlinedText(engine::Group& outlined, const std::string& text);

// A picture file ("maps/<map>.png", "image/magnet.png" ...) in a group at its origin; the group
// stays empty when the picture is found nowhere.
std::shared_ptr<engine::DisplayObject> makePicture(App& app, const std::string& path);

// A one-shot animation at scale 1 in an effect layer, which removes it once it has played; null for
// an unknown sequence name.
std::shared_ptr<engine::Sprite> addOneShotGfx(App& app, gfxGroup& layer, double x, double y,
                                              const std::string& sequence);

// Three white strands of lightning from one point to the other in the effect layer, each through
// three jittered points, fading after 8, 4 and 1 steps.
void addLightningTrace(engine::Random& random, gfxGroup& layer, engine::Point from, engine::Point to);

// The pictures of a hive by type and level in its group: tinted pieces show the side's copy, else
// the plain picture; the tesla base and the level mark are never tinted. The body sprite (normal
// and tesla hives) is paused on its first frame. With a flag file the untinted flag shows too.
// The top piece, the level mark and the flag are brought to the front, in that order.
struct HivePieces
{
    std::shared_ptr<engine::DisplayObject> body, top, level, armor, base, flag;
    std::shared_ptr<engine::Sprite> bodySprite;
};
HivePieces addHivePieces(App& app, engine::Group& group, const std::string& htype, int lvl, Tint tint,
                         const std::optional<std::string>& flagFile);

// A bridge dot: the animation "progress_cell".
std::shared_ptr<engine::DisplayObject> makeBridgeDot(App& app);
// The bridge icon of a hive that holds a bridge: "image/ico/bridge.png".
std::shared_ptr<engine::DisplayObject> makeBridgeIcon(App& app);
// The door animation; `showDoor` plays the sequence "door1" (open) or "door2" (closed).
std::shared_ptr<engine::DisplayObject> makeDoor(App& app);
void showDoor(App& app, engine::DisplayObject& door, const std::string& sequence);
// A HUD counter icon "image/ico/<name>1.png", tinted with the colour and, when given, run through
// the effect.
std::shared_ptr<engine::DisplayObject> makeHudIcon(App& app, const std::string& name, engine::Color tint,
                                                   double scale,
                                                   std::shared_ptr<engine::FillEffect> effect = nullptr);

// Editor drawings.
std::shared_ptr<engine::DisplayObject> makeEditorPointMarker();
std::shared_ptr<engine::DisplayObject> makeEditorRoad(engine::Point from, engine::Point to);
std::shared_ptr<engine::DisplayObject> makeEditorBridge(engine::Point from, engine::Point to);
// A room's polygon through its corners (world units): opaque black fog in play; in the editor a
// translucent fill of the given colour with a white outline.
std::shared_ptr<engine::DisplayObject> makeRoomPolygon(const std::vector<engine::Point>& corners, bool editor,
                                                       engine::Color editorFill);

} // namespace game
