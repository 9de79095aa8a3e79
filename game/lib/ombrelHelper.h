#pragma once

// Small helpers every screen uses: groups, list and map operations, distances and
// rectangle hit tests, brightness blinks, text fitting and text splitting.
//
//   auto layer = newGroup(stage);
//   if (hit_test_rec(button.get(), 80, 40, x, y)) transitionBlink(runtime, button);
//   auto parts = string_split("aVSVSb", "VS");   // {"a", "", "b"}

#include "engine/Random.h"
#include "engine/display/Group.h"
#include "engine/display/Text.h"
#include "engine/runtime/Runtime.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// The platform's system timer, ms since start.
double getTimer(const engine::Runtime& runtime);

std::shared_ptr<engine::Group> newGroup(engine::Group& parent);
// Removes the children one by one, always the first, until none is left.
void cleanGroup(engine::Group& group);

template <class Map> std::size_t length(const Map& map)
{
    return map.size();
}
template <class Map> std::vector<typename Map::key_type> keys(const Map& map)
{
    std::vector<typename Map::key_type> out;
    out.reserve(map.size());
    for (const auto& entry : map) out.push_back(entry.first);
    return out;
}
// An element at a uniformly drawn index; none for an empty list.
template <class T> std::optional<T> random(engine::Random& rng, const std::vector<T>& list)
{
    if (list.empty()) return std::nullopt;
    return list[static_cast<std::size_t>(rng.range(1, static_cast<long long>(list.size())) - 1)];
}
template <class Map> void purge(Map& map)
{
    map.clear();
}

inline std::string booleanToSwitch(bool value)
{
    return value ? "on" : "off";
}
inline int booleanToNumber(bool value)
{
    return value ? 1 : 0;
}

struct XY
{
    double x = 0, y = 0;
};
struct DD
{
    double dd, dx, dy; // squared distance, then b - a
};
struct Distance
{
    double d, dx, dy;
};

DD getDD(XY a, XY b);
double get_dd(XY a, XY b);
double get_dd_ex(double x1, double y1, double x2, double y2);
Distance distance(XY a, XY b);
double getRD(XY a, XY b);

// Strict comparisons: a point on the border is outside. A null object (one with no place)
// hits nothing.
bool hit_test_rec(const engine::DisplayObject* object, double w, double h, double x, double y);
bool hit_test_rec_ex(double cx, double cy, double w, double h, double x, double y);

// Whether the object draws a fill that effects apply to (shapes, images, sprites, texts).
bool hasFill(const engine::DisplayObject& object);
void transitionBlink(engine::Runtime& runtime, const std::shared_ptr<engine::DisplayObject>& object);
void transitionGroupBlink(engine::Runtime& runtime, const std::shared_ptr<engine::DisplayObject>& object);
void transitionRemoveSelfHandler(const std::shared_ptr<engine::DisplayObject>& object);

// Shrink the font size by 1 while the on-screen width (height, either) exceeds the maximum
// and the size is above 5; a start size, when given, is set first.
void fitTextFildByW(engine::Text& text, double maxWidth, std::optional<double> startSize = std::nullopt);
void fitTextFildByH(engine::Text& text, double maxHeight, std::optional<double> startSize = std::nullopt);
void fitTextFildByWH(engine::Text& text, double maxWidth, double maxHeight,
                     std::optional<double> startSize = std::nullopt);

// Pieces between literal separators. An empty first piece is dropped, empty pieces inside
// stay, the rest after the last separator is kept only when not empty. An empty separator
// gives the whole text.
std::vector<std::string> string_split(std::string_view text, std::string_view separator);
// Every occurrence of `from` replaced by `to`, literally, left to right; an empty `from` changes
// nothing.
std::string replaceAll(std::string_view text, std::string_view from, std::string_view to);

} // namespace game
