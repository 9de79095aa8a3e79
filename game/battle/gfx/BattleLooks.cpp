#include "game/battle/gfx/BattleLooks.h"

#include "engine/display/Circle.h"
#include "engine/display/Group.h"
#include "engine/display/Line.h"
#include "engine/display/Polygon.h"
#include "engine/display/Rect.h"
#include "engine/display/Text.h"

#include <algorithm>

namespace game {

std::shared_ptr<engine::Group> makeOutlinedText(const std::string& text, double size, double outline)
{
    auto group = std::make_shared<engine::Group>();
    const double shifts[4][2] = {{-outline, 0}, {outline, 0}, {0, -outline}, {0, outline}};
    for (const auto& shift : shifts) {
        auto copy = group->add<engine::Text>(text, "", size);
        copy->x = shift[0];
        copy->y = shift[1];
        copy->setFillColor(0, 0, 0);
    }
    group->add<engine::Text>(text, "", size);
    return group;
}

void setOutlinedText(engine::Group& outlined, const std::string& text)
{
    for (const auto& child : outlined.children())
        if (auto* copy = dynamic_cast<engine::Text*>(child.get())) copy->setText(text);
}

std::shared_ptr<engine::DisplayObject> makePicture(const std::string&)
{
    return std::make_shared<engine::Group>();
}

std::shared_ptr<engine::DisplayObject> makeBridgeDot()
{
    auto dot = std::make_shared<engine::Circle>(3);
    dot->setFillColor(0.9f, 0.9f, 0.6f);
    return dot;
}

std::shared_ptr<engine::DisplayObject> makeBridgeIcon()
{
    auto icon = std::make_shared<engine::RoundedRect>(28, 14, 4);
    icon->setFillColor(0.3f, 0.8f, 1);
    return icon;
}

std::shared_ptr<engine::DisplayObject> makeDoor()
{
    auto door = std::make_shared<engine::Rect>(20, 30);
    showDoor(*door, "door2");
    return door;
}

void showDoor(engine::DisplayObject& door, const std::string& sequence)
{
    if (sequence == "door1")
        door.setFillColor(0.4f, 0.3f, 0.2f, 0.4f);
    else
        door.setFillColor(0.5f, 0.35f, 0.2f, 1);
}

std::shared_ptr<engine::DisplayObject> makeHiveBody()
{
    auto body = std::make_shared<engine::Circle>(30);
    body->setFillColor(0.6f, 0.6f, 0.6f);
    return body;
}

std::shared_ptr<engine::DisplayObject> makeHudIcon(const std::string&, engine::Color tint, double scale)
{
    auto icon = std::make_shared<engine::Rect>(24, 24);
    icon->fillColor = tint;
    icon->xScale = icon->yScale = scale;
    return icon;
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
    if (!corners.empty()) {
        polygon->x = corners[0].x;
        polygon->y = corners[0].y;
        for (const engine::Point& c : corners) {
            polygon->x = std::min(polygon->x, c.x);
            polygon->y = std::min(polygon->y, c.y);
        }
    }
    if (editor) {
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
