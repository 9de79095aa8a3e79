/*
 * Estimates the size of a text without any font, and holds the default measurer that the whole
 * program shares. measure() cuts the text at newlines, wrapParagraph() decodes each paragraph and
 * sums advances in em, and the widths and line count are scaled by the font size at the end.
 */
#include "engine/display/TextMeasurer.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {
std::shared_ptr<TextMeasurer>& installed()
{
    static std::shared_ptr<TextMeasurer> measurer = std::make_shared<ApproximateTextMeasurer>();
    return measurer;
}

double advanceOf(char32_t c)
{
    const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
                      (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
                      (c >= 0xFF00 && c <= 0xFF60);
    return wide ? 1.0 : 0.55;
}

// Width in em of each wrapped line of one paragraph.
void wrapParagraph(std::string_view para, double wrapEm, std::vector<double>& lines)
{
    // With wrapEm 5, two five-letter words are 2.75 em each; 2.75 + 0.55 + 2.75 = 6.05 is too
    // wide, so the first line ends at 2.75 and the space between them is dropped.
    double line = 0, word = 0, space = 0;
    std::size_t pos = 0;
    auto flushWord = [&] {
        // Without line > 0, a first word wider than the wrap width would leave an empty line
        // before it.
        if (wrapEm > 0 && line > 0 && line + space + word > wrapEm) {
            lines.push_back(line);
            line = word;
        } else {
            line += space + word;
        }
        word = space = 0;
    };
    while (pos < para.size()) {
        const char32_t c = nextCodePoint(para, pos);
        if (c == U' ') {
            if (word > 0) flushWord();
            space += advanceOf(c);
        } else {
            word += advanceOf(c);
        }
    }
    flushWord();
    lines.push_back(line);
}
} // namespace

char32_t nextCodePoint(std::string_view s, std::size_t& pos)
{
    const auto b0 = static_cast<unsigned char>(s[pos++]);
    // The lead byte tells how many bytes follow: 0xE2 >> 4 is 14, so two more, and the mask 0x3F
    // >> 2 keeps its low four bits.
    const int extra = b0 < 0x80 ? 0 : (b0 >> 5) == 6 ? 1 : (b0 >> 4) == 14 ? 2 : (b0 >> 3) == 30 ? 3 : -1;
    if (extra < 0) return 0xFFFD;
    char32_t c = extra == 0 ? b0 : b0 & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        // The offending byte is not consumed, so the next call starts decoding at it.
        if (pos >= s.size() || (static_cast<unsigned char>(s[pos]) & 0xC0) != 0x80) return 0xFFFD;
        c = (c << 6) | (static_cast<unsigned char>(s[pos++]) & 0x3F);
    }
    return c;
}

TextMetrics ApproximateTextMeasurer::measure(std::string_view text, const TextStyle& style)
{
    std::vector<double> lines;
    const double wrapEm = style.size > 0 ? style.wrapWidth / style.size : 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        wrapParagraph(text.substr(start, end == std::string_view::npos ? end : end - start), wrapEm, lines);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    // wrapParagraph() adds at least one line even for an empty paragraph, so lines is not empty
    // and an empty text is one line high.
    const double widest = *std::max_element(lines.begin(), lines.end());
    const double width = style.wrapWidth > 0 ? style.wrapWidth : widest * style.size;
    return {width, static_cast<double>(lines.size()) * 1.25 * style.size};
}

std::shared_ptr<TextMeasurer> defaultTextMeasurer()
{
    return installed();
}

void setDefaultTextMeasurer(std::shared_ptr<TextMeasurer> measurer)
{
    installed() = measurer ? std::move(measurer) : std::make_shared<ApproximateTextMeasurer>();
}

} // namespace engine
