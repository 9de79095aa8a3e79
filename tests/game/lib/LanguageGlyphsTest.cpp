/*
 * Makes sure the system font can show the four languages. One test asks SDL_ttf for a glyph for
 * the characters of every text; the other draws two texts per language on an off-screen surface
 * and counts bright pixels, which also takes the text through the rasterizer. Both need the real
 * language files and an installed font.
 */
#include "engine/display/Group.h"
#include "engine/display/Text.h"
#include "engine/platform/sdl/FontCache.h"
#include "engine/platform/sdl/SurfaceRender.h"
#include "engine/platform/sdl/TextRasterizer.h"
#include "game/lib/ombrelXML.h"

#include <SDL2/SDL_ttf.h>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

const char* const kLanguages[] = {"en", "ko", "jp", "ru"};

std::map<std::string, std::string> readTexts(const std::string& id)
{
    game::XmlParser parser;
    parser.resourcesDir = OD_TEST_FIXTURES "/../resources";
    const game::XmlResult read = parser.loadFile("data/lang_" + id + ".xml");
    return read.root ? read.root->properties : std::map<std::string, std::string>{};
}

// Decodes without validating: a lead byte that fits no shorter form counts as the start of four
// bytes, and a sequence cut off by the end of the text yields the bits read so far.
std::vector<char32_t> codePoints(const std::string& text)
{
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = text[i];
        const int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : 3;
        // The mask removes the length bits of the lead byte, and each following byte adds six
        // bits. For ED 95 9C, 0xED & 0x0F is 0xD, then 0x355, then 0xD55C.
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra && i + k < text.size(); ++k) cp = (cp << 6) | (text[i + k] & 0x3F);
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

class LanguageGlyphsTest : public testing::Test
{
protected:
    // SDL_ttf has to be initialised before a font is opened, and once is enough for both tests.
    static void SetUpTestSuite() { ASSERT_EQ(TTF_Init(), 0) << TTF_GetError(); }
    static void TearDownTestSuite() { TTF_Quit(); }
};

} // namespace

TEST_F(LanguageGlyphsTest, SystemFontHasAGlyphForEveryCharacterOfEveryLanguage)
{
    const engine::sdl::FontFile file = engine::sdl::findFont(engine::sdl::kSystemFontFamily);
    ASSERT_FALSE(file.path.empty()) << "no system font: is fonts-noto-cjk installed?";
    TTF_Font* font = TTF_OpenFontIndex(file.path.c_str(), 16, file.faceIndex);
    ASSERT_NE(font, nullptr) << TTF_GetError();
    for (const char* id : kLanguages) {
        const auto texts = readTexts(id);
        ASSERT_FALSE(texts.empty()) << id;
        int missing = 0;
        // Control characters such as a line break need no glyph. The order of the conditions
        // matters: missing counts every gap, but only the first five are reported one by one.
        for (const auto& [key, text] : texts)
            for (char32_t cp : codePoints(text))
                if (cp >= 0x20 && !TTF_GlyphIsProvided32(font, cp) && ++missing <= 5)
                    ADD_FAILURE() << id << ": " << key << " has U+" << std::hex << static_cast<unsigned>(cp)
                                  << " that the system font cannot show";
        EXPECT_EQ(missing, 0) << id;
    }
    TTF_CloseFont(font);
}

// One line per language; every line must put ink on its own band of the picture. Set OD_SHOT to
// a file name to keep the picture.
TEST_F(LanguageGlyphsTest, EachLanguageRendersVisibleText)
{
    constexpr int kWidth = 900, kBand = 80;
    engine::Group stage;
    int row = 0;
    for (const char* id : kLanguages) {
        const auto texts = readTexts(id);
        // at() throws when a key is absent, so a language without these two texts fails here and
        // not as an empty band.
        const std::string line = texts.at("loading") + " · " + texts.at("not_enough_energy");
        auto text = stage.add<engine::Text>(line, "", 28);
        text->anchorX = 0;
        text->x = 10;
        // Puts each line in the middle of its own band: rows 0 to 3 give y = 40, 120, 200 and 280.
        text->y = kBand * row++ + kBand / 2.0;
    }
    engine::sdl::TextRasterizer rasterizer;
    engine::sdl::SurfaceTarget target(kWidth, kBand * 4);
    ASSERT_TRUE(target.valid());
    target.render(stage, rasterizer);
    for (int band = 0; band < 4; ++band) {
        // Every second column is sampled, so a band has 450 x 80 = 36000 samples, of which more
        // than 400 must have a red value above 128.
        int ink = 0;
        for (int y = band * kBand; y < (band + 1) * kBand; ++y)
            for (int x = 0; x < kWidth; x += 2) ink += target.pixel(x, y).r > 128;
        EXPECT_GT(ink, 400) << kLanguages[band] << " shows no text";
    }
    if (const char* keep = std::getenv("OD_SHOT")) target.savePng(keep);
}
