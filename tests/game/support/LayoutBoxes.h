#pragma once

// Boxes of what a screen shows, in screen units, for tests that look for texts crossing frames,
// buttons or each other. An outlined text (five copies) counts as one text.

#include "engine/display/Group.h"
#include "engine/display/Text.h"
#include "game/lib/OutlinedText.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace game::test {

struct TextBox
{
    std::string text;
    engine::Bounds box;
    const engine::DisplayObject* object = nullptr;
};

// True when the two boxes share more than `slack` units along both axes.
inline bool overlaps(const engine::Bounds& a, const engine::Bounds& b, double slack = 1)
{
    if (a.isEmpty() || b.isEmpty()) return false;
    return std::min(a.xMax, b.xMax) - std::max(a.xMin, b.xMin) > slack &&
           std::min(a.yMax, b.yMax) - std::max(a.yMin, b.yMin) > slack;
}
inline bool inside(const engine::Bounds& inner, const engine::Bounds& outer, double slack = 1)
{
    return inner.xMin >= outer.xMin - slack && inner.xMax <= outer.xMax + slack &&
           inner.yMin >= outer.yMin - slack && inner.yMax <= outer.yMax + slack;
}
inline std::string describe(const engine::Bounds& b)
{
    std::ostringstream out;
    out << "[" << b.xMin << ".." << b.xMax << " x " << b.yMin << ".." << b.yMax << "]";
    return out.str();
}

// Every non-empty text a player can see under `root`: shown, not faded out, with its box.
inline void collectShownTexts(const engine::DisplayObject& object, std::vector<TextBox>& out,
                              double alpha = 1)
{
    alpha *= object.alpha;
    if (!object.isVisible || alpha < 0.05) return;
    if (auto* outlined = dynamic_cast<const OutlinedTextGroup*>(&object)) {
        const std::string text = outlined->front().text();
        if (!text.empty()) out.push_back({text, outlined->contentBounds(), outlined});
        return;
    }
    if (auto* t = dynamic_cast<const engine::Text*>(&object)) {
        if (!t->text().empty()) out.push_back({t->text(), t->contentBounds(), t});
        return;
    }
    if (auto* g = dynamic_cast<const engine::Group*>(&object))
        for (const auto& c : g->children()) collectShownTexts(*c, out, alpha);
}
inline std::vector<TextBox> shownTexts(const engine::DisplayObject& root)
{
    std::vector<TextBox> out;
    collectShownTexts(root, out);
    return out;
}

// "a" [box] x "b" [box] for every pair of the texts that overlap; empty when none do.
inline std::string textsOverlapping(const std::vector<TextBox>& texts, double slack = 1)
{
    std::string out;
    for (std::size_t i = 0; i < texts.size(); ++i)
        for (std::size_t j = i + 1; j < texts.size(); ++j)
            if (overlaps(texts[i].box, texts[j].box, slack))
                out += "\"" + texts[i].text + "\" " + describe(texts[i].box) + " x \"" + texts[j].text +
                       "\" " + describe(texts[j].box) + "\n";
    return out;
}

} // namespace game::test
