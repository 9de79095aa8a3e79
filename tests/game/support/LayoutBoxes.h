#pragma once

// Boxes of what a screen shows, in screen units, for tests that look for texts crossing frames,
// buttons or each other. An outlined text (five copies) counts as one text.

#include "engine/display/Group.h"
#include "engine/display/Image.h"
#include "engine/display/MaskedGroup.h"
#include "engine/display/Rect.h"
#include "engine/display/Text.h"
#include "engine/platform/sdl/TextRasterizer.h"
#include "game/lib/OutlinedText.h"
#include "game/shell/gui/GuiButton.h"
#include "game/shell/gui/TextButton.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace game::test {

struct TextBox
{
    std::string text;
    engine::Bounds box;
    const engine::DisplayObject* object = nullptr;
    int order = 0; // place in drawing order, where known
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

// The box of a text's glyphs as the rasterizer draws them (the line box holds the font's leading
// too); the line box when nothing is drawn.
inline engine::Bounds inkBox(const engine::Text& text, engine::sdl::TextRasterizer& rasterizer)
{
    const engine::Bounds line = text.contentBounds();
    SDL_Surface* drawn = rasterizer.render(text.text(), text.style()).surface;
    if (!drawn) return line;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return line;
    int x0 = rgba->w, y0 = rgba->h, x1 = -1, y1 = -1;
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x)
            if (row[x * 4 + 3] > 64) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    }
    SDL_UnlockSurface(rgba);
    const int w = rgba->w;
    SDL_FreeSurface(rgba);
    if (x1 < 0) return line;
    // Placed as the painter places it: at the top of the box, across by the alignment.
    const engine::Bounds box = text.localBounds();
    const double slack = box.width() - w;
    const double left = box.xMin + (text.align() == engine::TextAlign::center  ? slack / 2
                                    : text.align() == engine::TextAlign::right ? slack
                                                                               : 0);
    return text.contentTransform().apply(
        engine::Bounds{left + x0, box.yMin + y0, left + x1 + 1, box.yMin + y1 + 1});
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

// What a player sees of a screen, in drawing order: texts, the filled boxes they may sit in
// ("frames") and the buttons. A shade over the whole screen hides what was drawn before it, so an
// open window is measured without the screen below it.
struct SeenBoxes
{
    std::vector<TextBox> texts, frames, buttons;
};

namespace detail {

inline bool within(const engine::DisplayObject* object, const engine::DisplayObject* ancestor)
{
    for (; object; object = object->parent())
        if (object == ancestor) return true;
    return false;
}

// The box of a picture's pixels that show (alpha above an eighth), mask and effect applied.
inline engine::Bounds opaqueBox(const engine::Image& image)
{
    const auto pixels = image.shown();
    const engine::Bounds local = image.localBounds();
    if (!pixels || pixels->width() == 0 || pixels->height() == 0) return {};
    int x0 = pixels->width(), y0 = pixels->height(), x1 = -1, y1 = -1;
    for (int y = 0; y < pixels->height(); ++y)
        for (int x = 0; x < pixels->width(); ++x)
            if (pixels->pixel(x, y)[3] > 32) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    if (x1 < 0) return {};
    const double sx = local.width() / pixels->width(), sy = local.height() / pixels->height();
    const engine::Bounds shown{local.xMin + x0 * sx, local.yMin + y0 * sy, local.xMin + (x1 + 1) * sx,
                               local.yMin + (y1 + 1) * sy};
    return image.contentTransform().apply(shown);
}

inline engine::Bounds intersection(const engine::Bounds& a, const engine::Bounds& b)
{
    const engine::Bounds c{std::max(a.xMin, b.xMin), std::max(a.yMin, b.yMin), std::min(a.xMax, b.xMax),
                           std::min(a.yMax, b.yMax)};
    return c.isEmpty() ? engine::Bounds{} : c;
}

// Where a masked group's children can show: the mask picture's box.
inline engine::Bounds maskBox(const engine::MaskedGroup& group)
{
    const engine::Mask* mask = const_cast<engine::MaskedGroup&>(group).mask();
    if (!mask || !mask->image) return {};
    const double w = mask->image->width() * mask->maskScaleX, h = mask->image->height() * mask->maskScaleY;
    const engine::Bounds local{mask->maskX - w / 2, mask->maskY - h / 2, mask->maskX + w / 2,
                               mask->maskY + h / 2};
    return group.contentTransform().apply(local);
}

// The box of what is drawn of the object: its shown, not faded out leaves, pictures by the
// pixels that show.
inline engine::Bounds drawnBox(const engine::DisplayObject& object, double alpha = 1)
{
    alpha *= object.alpha;
    if (!object.isVisible || alpha < 0.05) return {};
    if (auto* g = dynamic_cast<const engine::Group*>(&object)) {
        engine::Bounds box;
        for (const auto& c : g->children()) box.add(drawnBox(*c, alpha));
        if (auto* masked = dynamic_cast<const engine::MaskedGroup*>(g); masked && !box.isEmpty())
            if (const engine::Bounds m = maskBox(*masked); !m.isEmpty()) return intersection(box, m);
        return box;
    }
    if (auto* image = dynamic_cast<const engine::Image*>(&object)) return opaqueBox(*image);
    return object.contentBounds();
}

// A button's own text: inside its object, or, for a button that is a plain shape, drawn within
// its box beside it in the same group (a counter's number on its plate).
inline bool partOf(const TextBox& text, const TextBox& button, double slack)
{
    if (within(text.object, button.object)) return true;
    return !dynamic_cast<const engine::Group*>(button.object) &&
           within(text.object, button.object->parent()) && inside(text.box, button.box, slack);
}

struct Walk
{
    const engine::Bounds screen;
    engine::sdl::TextRasterizer& rasterizer;
    const std::vector<const engine::DisplayObject*>& buttonObjects;
    SeenBoxes seen;
    std::vector<const engine::DisplayObject*> badges;
    std::map<const engine::DisplayObject*, int> drawn;
    int index = 0, shadeIndex = -1;

    bool inButton(const engine::DisplayObject* o) const
    {
        for (const auto* b : buttonObjects)
            if (within(o, b)) return true;
        return false;
    }
    void visit(const engine::DisplayObject& object, double alpha)
    {
        alpha *= object.alpha;
        if (!object.isVisible || alpha < 0.05) return;
        drawn[&object] = index++;
        if (auto* outlined = dynamic_cast<const OutlinedTextGroup*>(&object)) {
            const std::string text = outlined->front().text();
            if (!text.empty())
                seen.texts.push_back({text, inkBox(outlined->front(), rasterizer), outlined, drawn[&object]});
            return;
        }
        if (auto* t = dynamic_cast<const engine::Text*>(&object)) {
            if (!t->text().empty())
                seen.texts.push_back({t->text(), inkBox(*t, rasterizer), t, drawn[&object]});
            return;
        }
        if (auto* r = dynamic_cast<const engine::Rect*>(&object)) {
            const engine::Bounds box = r->contentBounds();
            const double cover = alpha * r->fillColor.a;
            if (inside(screen, box, 0) && cover >= 0.5) {
                seen.texts.clear();
                seen.frames.clear();
                shadeIndex = drawn[&object];
            } else if (cover >= 0.25 && box.width() >= 8 && box.height() >= 8 && !inside(screen, box, 0) &&
                       !inButton(r)) {
                seen.frames.push_back({"a box", box, r, drawn[&object]});
            }
            return;
        }
        // A button's count badge is a thing of its own over the button's box.
        if (auto* button = dynamic_cast<const game::TextButton*>(&object); button && button->badge)
            badges.push_back(button->badge.get());
        if (auto* g = dynamic_cast<const engine::Group*>(&object))
            for (const auto& c : g->children()) visit(*c, alpha);
    }
};

} // namespace detail

// Frames may be added by the caller (a frame drawn of pictures, say) after the walk.
inline SeenBoxes seenBoxes(const engine::DisplayObject& root, const engine::Bounds& screen,
                           const game::ButtonList& buttons, engine::sdl::TextRasterizer& rasterizer)
{
    std::vector<const engine::DisplayObject*> objects;
    for (const auto& b : buttons)
        if (auto o = b->object()) objects.push_back(o.get());
    detail::Walk walk{screen, rasterizer, objects, {}, {}};
    walk.visit(root, 1);
    objects.insert(objects.end(), walk.badges.begin(), walk.badges.end());
    for (const auto* o : objects) {
        const auto at = walk.drawn.find(o);
        if (at == walk.drawn.end() || at->second < walk.shadeIndex) continue;
        const engine::Bounds box = detail::drawnBox(*o);
        const bool badge = std::find(walk.badges.begin(), walk.badges.end(), o) != walk.badges.end();
        if (!box.isEmpty()) walk.seen.buttons.push_back({badge ? "a badge" : "a button", box, o});
    }
    return walk.seen;
}

// One line per fault: a text cut off by the screen's edge, crossing the edge of a frame drawn
// under it, covered by a frame drawn over it (a strip over a badge), under a button it is no
// part of, or over another text.
// Texts of `scrolling` (a battle's world) may run off the screen's edge.
inline std::string layoutFaults(const SeenBoxes& seen, const engine::Bounds& screen,
                                const engine::DisplayObject* scrolling = nullptr, double slack = 1)
{
    std::string out;
    const auto name = [](const TextBox& t) { return "\"" + t.text + "\" " + describe(t.box); };
    for (const TextBox& t : seen.texts) {
        if (!inside(t.box, screen, slack) && !(scrolling && detail::within(t.object, scrolling)))
            out += name(t) + " runs off the screen\n";
        for (const TextBox& f : seen.frames) {
            if (!overlaps(t.box, f.box, slack)) continue;
            if (f.order > t.order && !detail::within(t.object, f.object->parent()))
                out += name(t) + " is covered by " + f.text + " " + describe(f.box) + "\n";
            else if (!inside(t.box, f.box, slack))
                out += name(t) + " crosses the edge of " + f.text + " " + describe(f.box) + "\n";
        }
        for (const TextBox& b : seen.buttons)
            if (!detail::partOf(t, b, slack) && overlaps(t.box, b.box, slack))
                out += name(t) + " under " + b.text + " " + describe(b.box) + "\n";
    }
    return out + textsOverlapping(seen.texts, slack);
}

} // namespace game::test
