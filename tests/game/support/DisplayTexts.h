#pragma once

#include "engine/display/Group.h"
#include "engine/display/Text.h"

#include <string>

namespace game::test {

// Every text under the object in drawing order, each followed by "|".
inline std::string allText(const engine::DisplayObject& object)
{
    if (auto* t = dynamic_cast<const engine::Text*>(&object)) return t->text() + "|";
    std::string out;
    if (auto* g = dynamic_cast<const engine::Group*>(&object))
        for (const auto& c : g->children()) out += allText(*c);
    return out;
}

} // namespace game::test
