#pragma once

// Outlined texts: a group of five texts with the same text, font and size, four outline
// copies shifted right, left, down and up by the offset (children 0..3), then the front copy
// at the group's origin on top (child 4). Colours are grey levels (0 black, 1 white).
//
//   auto title = newOutlinedText(*layer, "Victory", 640, 80, "", 36, 1, 0, 3);
//   title->setText("Defeat");
//   auto counter = ombrelText.newOutlinedText(*panel, "3/10", 0, 0, "", 18, 1, 0);

#include "engine/display/Group.h"
#include "engine/display/Text.h"

#include <memory>
#include <string>
#include <string_view>

namespace game {

class OutlinedTextGroup : public engine::Group
{
public:
    OutlinedTextGroup(const std::string& text, const std::string& font, double size, double colour,
                      double outlineColour, double offset);

    // Sets the text of all five copies.
    virtual void setText(const std::string& text);
    // Recolours the front copy only.
    void setTextColor(float r, float g, float b);
    // The font size of the first outline copy.
    double getSize() const;
    void setSize(double size);
    // Wraps all five copies at `width` (0: one line), the lines centred on one another.
    void setWrapWidth(double width);

    engine::Text& copy(std::size_t index) const;
    engine::Text& front() const { return copy(4); }
};

// The builder's group: also keeps the current text and sets properties on all five.
class OutlinedText : public OutlinedTextGroup
{
public:
    using OutlinedTextGroup::OutlinedTextGroup;
    std::string text;

    void setText(const std::string& text) override;
    // A numeric property by name on all five texts; false when the texts have no such property.
    bool setAttr(std::string_view property, double value);
};

// The global builder. The offset is in screen units (not scaled by scaleGraphics); an empty
// font is the platform's default font.
std::shared_ptr<OutlinedText> newOutlinedText(engine::Group& parent, const std::string& text, double x,
                                              double y, const std::string& font, double size, double colour,
                                              double outlineColour, double offset);

// The outlined-text object the entry script makes once: the same group with the offset
// fixed at 2 screen units, without the text field and setAttr.
struct OmbrelText
{
    std::shared_ptr<OutlinedTextGroup> newOutlinedText(engine::Group& parent, const std::string& text,
                                                       double x, double y, const std::string& font,
                                                       double size, double colour,
                                                       double outlineColour) const;
};

} // namespace game
