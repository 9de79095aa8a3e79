/*
 * Keeps a styled string and works out its box only when asked. Setters that change the text, style
 * or measurer clear measuredWith_, and the next metrics() call measures again and stores the
 * result in mutable fields, so const callers such as localBounds() can fill the cache too.
 * Painting needs no box here: the whole object goes to the painter.
 */
#include "engine/display/Text.h"

namespace engine {

Text::Text(std::string text, std::string font, double size) : text_(std::move(text))
{
    style_.font = std::move(font);
    style_.size = size;
}

void Text::setText(std::string text)
{
    // Setting the same text again keeps the cached metrics, so repeated calls cost one comparison.
    if (text == text_) return;
    text_ = std::move(text);
    measuredWith_ = nullptr;
}

void Text::setFont(std::string font)
{
    style_.font = std::move(font);
    measuredWith_ = nullptr;
}

void Text::setSize(double size)
{
    style_.size = size;
    measuredWith_ = nullptr;
}

void Text::setWrapWidth(double width)
{
    style_.wrapWidth = width;
    measuredWith_ = nullptr;
}

void Text::setAlign(TextAlign align)
{
    style_.align = align;
    measuredWith_ = nullptr;
}

void Text::setMeasurer(std::shared_ptr<TextMeasurer> measurer)
{
    measurer_ = std::move(measurer);
    measuredWith_ = nullptr;
}

std::shared_ptr<TextMeasurer> Text::measurer() const
{
    // The default measurer may be replaced at run time (the platform installs its own).
    return measurer_ ? measurer_ : defaultTextMeasurer();
}

bool Text::measured() const
{
    return measuredWith_ == measurer().get();
}

TextMetrics Text::metrics() const
{
    const std::shared_ptr<TextMeasurer> m = measurer();
    // The measurer is not null here, because the default one never is, so a cleared measuredWith_
    // is sure to differ.
    if (measuredWith_ != m.get()) {
        metrics_ = m->measure(text_, style_);
        measuredWith_ = m.get();
    }
    return metrics_;
}

Bounds Text::localBounds() const
{
    const TextMetrics m = metrics();
    return anchoredBox(m.width, m.height, anchorX, anchorY);
}

std::optional<double> Text::property(std::string_view name) const
{
    if (name == "size") return style_.size;
    return DisplayObject::property(name);
}

bool Text::setProperty(std::string_view name, double value)
{
    if (name != "size") return DisplayObject::setProperty(name, value);
    // Goes through setSize() so that a size set by name drops the cached metrics as well.
    setSize(value);
    return true;
}

void Text::paint(Painter& painter, const Affine& toContent, double alpha) const
{
    if (text_.empty() || fillColor.a <= 0) return;
    painter.drawText(*this, toContent, alpha, blendMode);
}

} // namespace engine
