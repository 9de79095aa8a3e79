#pragma once

#include "engine/display/Group.h"
#include "engine/display/Text.h"

#include <string>

namespace game::test {

// Every text under the object in drawing order, each followed by "|"; with `shownOnly`, none of a
// hidden object.
inline std::string allText(const engine::DisplayObject& object, bool shownOnly = false)
{
    if (shownOnly && !object.isVisible) return "";
    if (auto* t = dynamic_cast<const engine::Text*>(&object)) return t->text() + "|";
    std::string out;
    if (auto* g = dynamic_cast<const engine::Group*>(&object))
        for (const auto& c : g->children()) out += allText(*c, shownOnly);
    return out;
}

} // namespace game::test
