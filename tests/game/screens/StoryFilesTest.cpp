/*
 * Holds the shipped resources against each other and against the rules, with no app running: the
 * game's own readers load the language tables, story files and scene texts, and the tests compare
 * keys, speakers, names and sizes. The helpers turn files into maps by text key or file stem, and
 * each test loads what it needs anew, so none depends on another. The checks inside the loops are
 * EXPECTs, so one run lists the broken entries together instead of stopping at the first.
 */
#include "engine/platform/sdl/TextRasterizer.h"
#include "game/lib/ombrelHelper.h"
#include "game/lib/ombrelXML.h"
#include "game/screens/story/StoryFile.h"
#include "game/shell/rules/Rules.h"

#include <SDL2/SDL_ttf.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

namespace game {

namespace {

namespace fs = std::filesystem;

const fs::path kResources = OD_TEST_FIXTURES "/../resources";
const char* const kLanguages[] = {"en", "ko", "jp", "ru"};

// A result without a root gives an empty table, so a language that failed to load shows up as
// missing keys, not as a crash on a null root.
std::map<std::string, std::string> readTexts(const std::string& id)
{
    XmlParser parser;
    parser.resourcesDir = kResources;
    const XmlResult read = parser.loadFile("data/lang_" + id + ".xml");
    return read.root ? read.root->properties : std::map<std::string, std::string>{};
}

std::string readFile(const fs::path& file)
{
    // Binary, so that line ends arrive as the file has them. A file that does not open gives an
    // empty string, like an empty file.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every story file of the resources by name ("map11", "intro_jungle" ...).
std::map<std::string, std::vector<story_line>> storyFiles()
{
    std::map<std::string, std::vector<story_line>> files;
    for (const auto& entry : fs::directory_iterator(kResources / "maps/en"))
        if (entry.path().extension() == ".txt")
            files[entry.path().stem().string()] = readStoryLines(readFile(entry.path()));
    return files;
}

// The campaign's maps: every shipped map document that names a domain.
std::set<std::string> campaignMaps()
{
    std::set<std::string> maps;
    for (const auto& entry : fs::directory_iterator(kResources / "maps")) {
        if (entry.path().extension() != ".json") continue;
        // The last argument turns exceptions off: malformed JSON gives a discarded value, which is
        // no object and is passed over. The conditions below must keep their order, because
        // operator[] on a const object needs the key to exist.
        const auto doc = nlohmann::json::parse(readFile(entry.path()), nullptr, false);
        if (doc.is_object() && doc.contains("domain") && doc["domain"].is_string())
            maps.insert(entry.path().stem().string());
    }
    return maps;
}

} // namespace

TEST(StoryFilesTest, EveryLineNamesAKeyOfAllFourLanguagesAndAKnownSpeakerAndEmotion)
{
    const Rules rules;
    std::map<std::string, std::map<std::string, std::string>> texts;
    for (const char* id : kLanguages) texts[id] = readTexts(id);
    const std::set<std::string> emotions = {"angry", "happy", "normal", "shy", "surprised"};
    const auto files = storyFiles();
    // Without files the loop below would check nothing and pass.
    ASSERT_FALSE(files.empty());
    for (const auto& [name, lines] : files) {
        SCOPED_TRACE(name + ".txt");
        EXPECT_FALSE(lines.empty());
        // A prefix test, as rfind from position 0 can match only there: "map11" is a mission,
        // "intro_jungle" is not. Only missions may name the two placeholders below.
        const bool mission = name.rfind("map", 0) == 0;
        for (const story_line& line : lines) {
            for (const char* id : kLanguages)
                EXPECT_TRUE(texts[id].count(line.text))
                    << line.text << " has no text in lang_" << id << ".xml";
            if (line.person) {
                const bool placeholder = *line.person == "LIGHTCOMMANDER" || *line.person == "HEAVYCOMMANDER";
                EXPECT_TRUE(findCommander(rules, *line.person) || (mission && placeholder))
                    << line.text << ": speaker " << *line.person;
            }
            if (line.emotion)
                EXPECT_TRUE(emotions.count(*line.emotion)) << line.text << ": " << *line.emotion;
        }
    }
}

TEST(StoryFilesTest, EveryDomainMapAndCommanderHasItsStory)
{
    const Rules rules;
    const auto files = storyFiles();
    std::vector<std::string> wanted;
    for (const auto& [id, domain] : rules.domains) wanted.push_back("intro_" + id);
    for (const std::string& map : campaignMaps()) wanted.push_back(map);
    for (const std::string& c : rules.commanders_arr) wanted.push_back("unlock_" + c);
    // The addends follow the three loops above, 67 names at least. Too few maps found would
    // otherwise pass unnoticed, as the loop below would just look for less.
    EXPECT_GE(wanted.size(), 10u + 49u + 8u);
    for (const std::string& name : wanted) EXPECT_TRUE(files.count(name)) << "no maps/en/" << name << ".txt";

    // The two domains without a leader end on a story told by id.
    for (const char* id : kLanguages) {
        const auto texts = readTexts(id);
        for (const char* domain : {"doom", "alien"})
            for (int i = 1; i <= 5; ++i) {
                const std::string key =
                    std::string("kv27_story_by_id_") + domain + "_conquered_" + std::to_string(i);
                EXPECT_TRUE(texts.count(key)) << key << " in lang_" << id << ".xml";
            }
    }
}

// A scene's paragraphs are translated under their keys, the English one as the file has it (with
// the name in); a picture marker has no text anywhere, or it would show as a paragraph there.
TEST(StoryFilesTest, EverySceneParagraphIsTranslatedAndEveryMarkerIsLeftAlone)
{
    const Rules rules;
    std::map<std::string, std::map<std::string, std::string>> texts;
    for (const char* id : kLanguages) texts[id] = readTexts(id);
    EXPECT_TRUE(fs::exists(kResources / "scenes/h1_1.txt")) << "the fallback scene";
    int scenes = 0;
    for (const std::string& c : rules.commanders_arr) {
        const fs::path file = kResources / ("scenes/" + c + "_1.txt");
        if (!fs::exists(file)) continue;
        ++scenes;
        SCOPED_TRACE(file.filename().string());
        std::string text = readFile(file);
        // The name goes in before the comparison, because the English table holds the paragraphs
        // with the name already in them.
        text = replaceAll(text, "NAME", texts["en"]["commander_name_" + c]);
        const auto paragraphs = string_split(text, "\n\n");
        EXPECT_GE(paragraphs.size(), 3u);
        int markers = 0;
        for (std::size_t i = 0; i < paragraphs.size(); ++i) {
            // A marker uses up a number too: in Bastion's scene it is the third paragraph, so the
            // text after it has the key ending in _4.
            const std::string key = "kv27_scene_" + c + "_1_" + std::to_string(i + 1);
            std::string paragraph = paragraphs[i];
            // The file's last newline stays on the last paragraph after the split and would make
            // it differ from the table's text.
            while (!paragraph.empty() && (paragraph.back() == '\n' || paragraph.back() == ' '))
                paragraph.pop_back();
            if (paragraph == "scene") {
                ++markers;
                for (const char* id : kLanguages) EXPECT_FALSE(texts[id].count(key)) << key << " in " << id;
                continue;
            }
            for (const char* id : kLanguages)
                EXPECT_TRUE(texts[id].count(key)) << key << " in lang_" << id << ".xml";
            EXPECT_EQ(texts["en"][key], paragraph) << key;
        }
        EXPECT_EQ(markers, 1) << "two pictures: one turn";
    }
    EXPECT_EQ(scenes, 8) << "one scene for every commander";
}

// The dialogue box holds three lines between its top and the bottom of a 1280 x 720 screen.
TEST(StoryFilesTest, EveryStoryTextFitsTheBand)
{
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    {
        constexpr double sg = 2, W = 1280;
        // Lives in the inner block so that it is gone before TTF_Quit, as SDL_ttf fonts must be
        // closed while the library is still up.
        engine::sdl::TextRasterizer rasterizer;
        engine::TextStyle style;
        style.size = 18 * sg;
        // 1280 - 460 = 820 pixels to wrap in, at size 36; the height allowed below is 86 * 2 =
        // 172.
        style.wrapWidth = W - 230 * sg;
        std::set<std::string> keys;
        for (const auto& [name, lines] : storyFiles())
            for (const story_line& line : lines) keys.insert(line.text);
        // These lines are told by id and stand in no story file, so their keys are added by hand.
        for (const char* domain : {"doom", "alien"})
            for (int i = 1; i <= 5; ++i)
                keys.insert(std::string("kv27_story_by_id_") + domain + "_conquered_" + std::to_string(i));
        for (const char* id : kLanguages) {
            const auto texts = readTexts(id);
            std::string tallest;
            double tallestHeight = 0;
            for (const std::string& key : keys) {
                const auto it = texts.find(key);
                if (it == texts.end()) continue; // reported by the key check
                const double h = rasterizer.measure(it->second, style).height;
                EXPECT_LE(h, 86 * sg) << id << ": " << key << " wraps to more than the band holds";
                if (h > tallestHeight) tallestHeight = h, tallest = it->second;
            }
            // The measure is a real one: the tallest text twice over no longer fits.
            EXPECT_GT(rasterizer.measure(tallest + " " + tallest, style).height, 86 * sg) << id;
        }
    }
    // Reached even when a text is too tall, since the block uses EXPECT alone; an ASSERT there
    // would return before this call.
    TTF_Quit();
}

} // namespace game
