#pragma once

// How texts get their size. Layout (anchors, bounds, hit tests) asks the measurer, so the
// same code runs headless: the default measurer is ApproximateTextMeasurer until the
// platform installs one backed by real fonts (setDefaultTextMeasurer).

#include <memory>
#include <string>
#include <string_view>

namespace engine {

enum class TextAlign
{
    left,
    center,
    right
};

struct TextStyle
{
    std::string font;     // font name or file path; empty = the system font
    double size = 14;     // pixels
    double wrapWidth = 0; // 0 = no wrapping (lines break only at '\n')
    TextAlign align = TextAlign::left;
};

struct TextMetrics
{
    double width = 0, height = 0;
};

class TextMeasurer
{
public:
    virtual ~TextMeasurer() = default;
    virtual TextMetrics measure(std::string_view text, const TextStyle& style) = 0;
};

// Fixed advances: 0.55 em per character, 1 em for wide (CJK, Hangul) characters; lines of
// 1.25 em; greedy word wrap.
class ApproximateTextMeasurer : public TextMeasurer
{
public:
    TextMetrics measure(std::string_view text, const TextStyle& style) override;
};

std::shared_ptr<TextMeasurer> defaultTextMeasurer();
// Null restores the approximate measurer.
void setDefaultTextMeasurer(std::shared_ptr<TextMeasurer> measurer);

// Decodes one UTF-8 character at `pos` and advances it; invalid bytes decode as U+FFFD.
char32_t nextCodePoint(std::string_view text, std::size_t& pos);

} // namespace engine
