/*
 * Checks the language files under resources/data against the English one: the same keys in both
 * directions, a non-empty valid UTF-8 text for each key, and the same placeholders. Each file is
 * parsed into a map of key to text and is also read raw, because a character reference shows
 * reliably only in the raw bytes. Most checks are non-fatal, so one run can list many broken keys.
 */
#include "engine/files/AtomicFile.h"
#include "game/lib/ombrelXML.h"

#include <gtest/gtest.h>

namespace {

const char* const kLanguages[] = {"en", "ko", "jp", "ru"};
const char* const kPlaceholders[] = {"#P", "#T", "#R", "NAME", "PRMS", "ATTR", "POINTS"};

// Uses EXPECT and not ASSERT because a fatal gtest assertion needs a void function. A failed read
// is therefore recorded and an empty map handed back.
std::map<std::string, std::string> readTexts(const std::string& id)
{
    game::XmlParser parser;
    parser.resourcesDir = OD_TEST_FIXTURES "/../resources";
    const game::XmlResult read = parser.loadFile("data/lang_" + id + ".xml");
    EXPECT_TRUE(read.ok()) << read.error;
    EXPECT_TRUE(read.root) << "lang_" << id << ".xml holds no element";
    return read.root ? read.root->properties : std::map<std::string, std::string>{};
}

bool isValidUtf8(const std::string& text)
{
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = text[i];
        // The number of bytes that follow the lead byte: 0xD0 >> 5 is 6, so one more; 0xE3 >> 4 is
        // 14, so two more. A stray continuation byte such as 0x80 fits no case and gives -1.
        const int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + extra + 1 > text.size()) return false;
        for (int k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 2) return false;
        i += extra + 1;
    }
    return true;
}

TEST(LanguageFilesTest, EveryLanguageHasEveryEnglishKeyWithARealText)
{
    const auto english = readTexts("en");
    ASSERT_GT(english.size(), 200u) << "the English file should hold every fixed text of the game";
    for (const char* id : kLanguages) {
        SCOPED_TRACE(std::string("lang_") + id + ".xml");
        const auto texts = readTexts(id);
        const std::string raw =
            engine::readWholeFile(std::string(OD_TEST_FIXTURES "/../resources/data/lang_") + id + ".xml")
                .value_or("");
        EXPECT_EQ(raw.find("&#"), std::string::npos)
            << "texts are written as UTF-8, not as character references";
        for (const auto& [key, en] : english) {
            const auto it = texts.find(key);
            if (it == texts.end()) {
                ADD_FAILURE() << "missing key " << key;
                continue;
            }
            const std::string& text = it->second;
            EXPECT_FALSE(text.empty()) << key;
            EXPECT_TRUE(isValidUtf8(text)) << key << ": write the text as UTF-8, not as references";
            // Presence is compared, not number or position, and in both directions: a mark that
            // only the translation has fails as well.
            for (const char* mark : kPlaceholders)
                EXPECT_EQ(en.find(mark) != std::string::npos, text.find(mark) != std::string::npos)
                    << key << " must keep the placeholder " << mark << " exactly when English has it";
        }
        for (const auto& [key, text] : texts)
            EXPECT_TRUE(english.count(key)) << "key " << key << " is not in English: a typo?";
    }
}

} // namespace
