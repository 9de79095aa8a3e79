/*
 * Builds the display objects a battle shows, from the game's art or from plain shapes. The make
 * functions return a fresh object without a parent, so the caller places and inserts it, while
 * addOneShotGfx puts its sprite straight into the given effect layer. Art is wrapped in a group,
 * which lets showDoor swap the animation inside while the caller keeps the same object.
 */
#include "game/battle/gfx/BattleLooks.h"

#include "engine/display/Circle.h"
#include "engine/display/Group.h"
#include "engine/display/Line.h"
#include "engine/display/Polygon.h"
#include "engine/display/Rect.h"
#include "engine/display/Sprite.h"
#include "engine/display/Text.h"
#include "game/battle/gfx/gfxGroup.h"
#include "game/lib/OutlinedText.h"
#include "game/lib/ombrel.h"
#include "game/lib/ombrelArt.h"
#include "game/shell/App.h"

#include <algorithm>

namespace game {

std::shared_ptr<engine::Group> makeOutlinedText(const std::string& text, double size, double outline)
{
    return std::make_shared<OutlinedTextGroup>(text, "", size, 1, 0, outline);
}

void setOutlinedText(engine::Group& outlined, const std::string& text)
{
    // A group that makeOutlinedText did not make fails the cast and stays as it was.
    if (auto* t = dynamic_cast<OutlinedTextGroup*>(&outlined)) t->setText(text);
}

std::shared_ptr<engine::DisplayObject> makePicture(App& app, const std::string& path)
{
    auto group = std::make_shared<engine::Group>();
    newImage(app, *group, path);
    return group;
}

std::shared_ptr<engine::Sprite> addOneShotGfx(App& app, gfxGroup& layer, double x, double y,
                                              const std::string& sequence)
{
    auto sprite = addGfxByID(app, layer, x, y, sequence, 1);
    // A null sprite from an unknown sequence passes through, since insertOneShot ignores null.
    layer.insertOneShot(sprite);
    return sprite;
}

std::shared_ptr<engine::DisplayObject> makeBridgeDot(App& app)
{
    auto group = std::make_shared<engine::Group>();
    addGfxByID(app, *group, 0, 0, "progress_cell");
    return group;
}

std::shared_ptr<engine::DisplayObject> makeBridgeIcon(App& app)
{
    return makePicture(app, "image/ico/bridge.png");
}

std::shared_ptr<engine::DisplayObject> makeDoor(App& app)
{
    auto group = std::make_shared<engine::Group>();
    // A new door starts closed.
    showDoor(app, *group, "door2");
    return group;
}

void showDoor(App& app, engine::DisplayObject& door, const std::string& sequence)
{
    // Only a group can hold the door's animation; another kind of object is left alone. The old
    // animation is taken out before the new one goes in, or both would show at once.
    auto* group = dynamic_cast<engine::Group*>(&door);
    if (!group) return;
    while (group->numChildren() > 0) group->removeAt(0);
    addGfxByID(app, *group, 0, 0, sequence);
}

std::shared_ptr<engine::DisplayObject> makeHudIcon(App& app, const std::string& name, engine::Color tint,
                                                   double scale, std::shared_ptr<engine::FillEffect> effect)
{
    auto group = std::make_shared<engine::Group>();
    auto holder = newImage(app, *group, "image/ico/" + name + "1.png");
    // Colour and effect go on the holder's children, which carry the pixels. They all get the same
    // effect pointer, not copies of it.
    for (const auto& child : holder->children()) {
        child->fillColor = tint;
        child->fillEffect = effect;
    }
    group->xScale = group->yScale = scale;
    return group;
}

std::shared_ptr<engine::DisplayObject> makeEditorPointMarker()
{
    auto marker = std::make_shared<engine::Circle>(8);
    marker->setFillColor(0, 1, 0);
    return marker;
}

namespace {

std::shared_ptr<engine::Line> makeLine(engine::Point from, engine::Point to, engine::Color colour,
                                       double alpha, double width)
{
    // Translucency comes from the line's alpha, so the editor colours keep their own alpha at 1.
    auto line = std::make_shared<engine::Line>(from, to);
    line->strokeColor = colour;
    line->alpha = alpha;
    line->strokeWidth = width;
    return line;
}

} // namespace

std::shared_ptr<engine::DisplayObject> makeEditorRoad(engine::Point from, engine::Point to)
{
    return makeLine(from, to, {1, 1, 0, 1}, 0.2, 4);
}

std::shared_ptr<engine::DisplayObject> makeEditorBridge(engine::Point from, engine::Point to)
{
    return makeLine(from, to, {0, 1, 1, 1}, 0.4, 10);
}

std::shared_ptr<engine::DisplayObject> makeRoomPolygon(const std::vector<engine::Point>& corners, bool editor,
                                                       engine::Color editorFill)
{
    auto polygon = std::make_shared<engine::Polygon>(corners);
    // Corners are world positions: put the box's top-left corner at the smallest of them.
    polygon->anchorX = polygon->anchorY = 0;
    // Without corners there is no first corner to start the minimum from.
    if (!corners.empty()) {
        polygon->x = corners[0].x;
        polygon->y = corners[0].y;
        // The minimum is taken on each axis by itself, so it need not be a corner: (100, 80),
        // (300, 50), (200, 240) give (100, 50).
        for (const engine::Point& c : corners) {
            polygon->x = std::min(polygon->x, c.x);
            polygon->y = std::min(polygon->y, c.y);
        }
    }
    if (editor) {
        // The colour was passed by value, so the caller's stays unchanged; whatever alpha it came
        // with is replaced.
        editorFill.a = 0.4f;
        polygon->fillColor = editorFill;
        polygon->strokeColor = {1, 1, 1, 0.4f};
        polygon->strokeWidth = 6;
    } else {
        polygon->setFillColor(0, 0, 0, 1);
    }
    return polygon;
}

} // namespace game
