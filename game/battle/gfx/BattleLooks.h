#pragma once

// How battle things look. Each function is one look; those marked "stand-in" draw engine shapes
// until the art registry and images are wired, and are the only places to change then.

#include "engine/display/Geometry.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class DisplayObject;
class Group;
class Text;
} // namespace engine

namespace game {

// Texts outlined by four black copies shifted by `outline` left, right, up and down under the
// front copy. The group's last child is the front text.
std::shared_ptr<engine::Group> makeOutlinedText(const std::string& text, double size, double outline = 1);
void setOutlinedText(engine::Group& outlined, const std::string& text);

// Stand-in for a picture file ("maps/<map>.png", "image/magnet.png" ...): an empty group, as a
// missing picture shows.
std::shared_ptr<engine::DisplayObject> makePicture(const std::string& path);

// Stand-in for the animation "progress_cell" of a bridge dot.
std::shared_ptr<engine::DisplayObject> makeBridgeDot();
// Stand-in for "image/ico/bridge.png".
std::shared_ptr<engine::DisplayObject> makeBridgeIcon();
// Stand-in for the door animation; `showDoor` shows the sequence "door1" (open) or "door2".
std::shared_ptr<engine::DisplayObject> makeDoor();
void showDoor(engine::DisplayObject& door, const std::string& sequence);
// Stand-in for a hive's body until hives have their art.
std::shared_ptr<engine::DisplayObject> makeHiveBody();
// Stand-in for a HUD counter icon "image/ico/<name>1.png", tinted with the colour.
std::shared_ptr<engine::DisplayObject> makeHudIcon(const std::string& name, engine::Color tint, double scale);

// Editor drawings.
std::shared_ptr<engine::DisplayObject> makeEditorPointMarker();
std::shared_ptr<engine::DisplayObject> makeEditorRoad(engine::Point from, engine::Point to);
std::shared_ptr<engine::DisplayObject> makeEditorBridge(engine::Point from, engine::Point to);
// A room's polygon through its corners (world units): opaque black fog in play; in the editor a
// translucent fill of the given colour with a white outline.
std::shared_ptr<engine::DisplayObject> makeRoomPolygon(const std::vector<engine::Point>& corners, bool editor,
                                                       engine::Color editorFill);

} // namespace game
