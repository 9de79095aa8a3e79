/*
 * Builds text with an outline by stacking five copies of it, four shifted and one in front.
 * Setters loop over the copies so they stay identical, while recolouring touches the front one
 * alone. The two builders differ in the group type they make and in who chooses the offset.
 */
#include "game/lib/OutlinedText.h"

namespace game {

OutlinedTextGroup::OutlinedTextGroup(const std::string& text, const std::string& font, double size,
                                     double colour, double outlineColour, double offset)
{
    // The unshifted entry must stay last: children are drawn in insertion order, so the front copy
    // covers the others, and the colour choice below and front() rely on index 4.
    const double shifts[5][2] = {{offset, 0}, {-offset, 0}, {0, offset}, {0, -offset}, {0, 0}};
    for (int i = 0; i < 5; ++i) {
        auto copy = add<engine::Text>(text, font, size);
        copy->x = shifts[i][0];
        copy->y = shifts[i][1];
        const auto grey = static_cast<float>(i < 4 ? outlineColour : colour);
        copy->setFillColor(grey, grey, grey);
    }
}

engine::Text& OutlinedTextGroup::copy(std::size_t index) const
{
    // The cast is unchecked, so the first five children must remain the texts added by the
    // constructor; anything else goes after them.
    return static_cast<engine::Text&>(*child(index));
}

void OutlinedTextGroup::setText(const std::string& text)
{
    for (std::size_t i = 0; i < 5; ++i) copy(i).setText(text);
}

void OutlinedTextGroup::setTextColor(float r, float g, float b)
{
    front().setFillColor(r, g, b);
}

double OutlinedTextGroup::getSize() const
{
    return copy(0).size();
}

void OutlinedTextGroup::setSize(double size)
{
    for (std::size_t i = 0; i < 5; ++i) copy(i).setSize(size);
}

void OutlinedTextGroup::setWrapWidth(double width)
{
    for (std::size_t i = 0; i < 5; ++i) {
        copy(i).setWrapWidth(width);
        copy(i).setAlign(engine::TextAlign::center);
    }
}

void OutlinedText::setText(const std::string& newText)
{
    OutlinedTextGroup::setText(newText);
    text = newText;
}

bool OutlinedText::setAttr(std::string_view property, double value)
{
    bool all = true;
    // The setter stands left of && so that a failure on one copy does not keep the remaining
    // copies from being set.
    for (std::size_t i = 0; i < 5; ++i) all = copy(i).setProperty(property, value) && all;
    return all;
}

std::shared_ptr<OutlinedText> newOutlinedText(engine::Group& parent, const std::string& text, double x,
                                              double y, const std::string& font, double size, double colour,
                                              double outlineColour, double offset)
{
    auto group = std::make_shared<OutlinedText>(text, font, size, colour, outlineColour, offset);
    // The inherited constructor fills only the copies, so the field has to be set here to match
    // them until the first setText.
    group->text = text;
    group->x = x;
    group->y = y;
    parent.insert(group);
    return group;
}

std::shared_ptr<OutlinedTextGroup> OmbrelText::newOutlinedText(engine::Group& parent, const std::string& text,
                                                               double x, double y, const std::string& font,
                                                               double size, double colour,
                                                               double outlineColour) const
{
    auto group = std::make_shared<OutlinedTextGroup>(text, font, size, colour, outlineColour, 2);
    group->x = x;
    group->y = y;
    parent.insert(group);
    return group;
}

} // namespace game
