#pragma once

// Text: a UTF-8 string in a font at a size, coloured by fillColor (white by default).
// Its box (width x height, placed by the anchors) comes from the measurer: the object's own
// if set, else the default one (see TextMeasurer.h). With a wrap width the box is that wide
// and lines wrap at spaces; `align` places the lines inside the box.
//
//   auto title = stage.add<Text>("Ombrel Domains", "", 48);
//   title->x = 640; title->y = 100;
//   title->setFillColor(1, 0.8f, 0.2f);

#include "engine/display/DisplayObject.h"
#include "engine/display/TextMeasurer.h"

namespace engine {

class Text : public DisplayObject
{
public:
    explicit Text(std::string text = {}, std::string font = {}, double size = 14);

    const std::string& text() const { return text_; }
    void setText(std::string text);
    const TextStyle& style() const { return style_; }
    const std::string& font() const { return style_.font; }
    void setFont(std::string font);
    double size() const { return style_.size; }
    void setSize(double size);
    double wrapWidth() const { return style_.wrapWidth; }
    void setWrapWidth(double width);
    TextAlign align() const { return style_.align; }
    void setAlign(TextAlign align);
    void setMeasurer(std::shared_ptr<TextMeasurer> measurer);

    TextMetrics metrics() const;
    // Whether metrics() has its answer at hand; false again after a change of text, style or measurer.
    bool measured() const;
    Bounds localBounds() const override;
    std::optional<double> property(std::string_view name) const override;
    bool setProperty(std::string_view name, double value) override;

protected:
    void paint(Painter& painter, const Affine& toContent, double alpha) const override;

private:
    std::shared_ptr<TextMeasurer> measurer() const;

    std::string text_;
    TextStyle style_;
    std::shared_ptr<TextMeasurer> measurer_;
    mutable TextMetrics metrics_;
    mutable const TextMeasurer* measuredWith_ = nullptr; // null: measure again
};

} // namespace engine
