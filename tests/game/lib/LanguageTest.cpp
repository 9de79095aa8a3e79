/*
 * Exercises how the game picks its language, falls back when a text is missing, stores the choice
 * and offers it through a row of flags. The fixture gives a test its own folder with small
 * language files, and start() then runs the start-up sequence against them. Stored settings or
 * altered files must therefore be in place before start(), since the stored choice and English are
 * read there. Results are checked through looked-up texts, the stored lang.settings and captured
 * log lines. Two tests at the end need no fixture: they cover name normalising and reading the
 * device's language from environment variables.
 */
#include "engine/Log.h"
#include "engine/files/AtomicFile.h"
#include "game/lib/FlagPicker.h"
#include "game/shell/App.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>
#include <map>
#include <unistd.h>

namespace fs = std::filesystem;
using game::App;

namespace {

// A fresh application context with its own resources holding small language files.
class LanguageTest : public testing::Test
{
protected:
    // The keys differ on purpose: "only_en" is missing outside English, "emptied" is filled in
    // English but empty in Russian, and "ru_extra" exists in Russian alone. No language is
    // registered or loaded here, so a test can still rewrite or remove a file before it calls
    // start().
    void SetUp() override
    {
        app.resourcesDir = root / "resources";
        app.documentsDir = root / "documents";
        app.xml.resourcesDir = app.resourcesDir;
        writeLang(
            "en",
            R"(<lang hello="Hello" only_en="Only English" emptied="English" blank="" ru_only_en="x"/>)");
        writeLang("ru", R"(<lang hello="Привет" emptied="" ru_extra="Только русский"/>)");
        writeLang("ko", R"(<lang hello="안녕"/>)");
        writeLang("jp", R"(<lang hello="こんにちは"/>)");
    }

    // A failed ASSERT leaves only this helper, not the calling test, which then runs on with the
    // file missing. Calling it again with the same id replaces the earlier text, as several tests
    // do.
    void writeLang(const std::string& id, const std::string& text)
    {
        ASSERT_TRUE(engine::writeFileAtomic(app.resourcesDir / ("data/lang_" + id + ".xml"), text));
    }
    // The start-up's order: build, default fonts, the four languages, then the first choice.
    void start(std::optional<std::string> device, bool debug = false)
    {
        // The language object gets the addresses of the two font fields and changes them when a
        // language is set, which is how tests see the font in app.fontMain.
        app.language.init(app.xml,
                          {app.resourcesDir, app.documentsDir, debug, &app.fontMain, &app.fontNumbers});
        app.language.setDefLangFiles("Noto Sans CJK JP", std::nullopt);
        // The order counts beyond registration: it gives the flags their indexes in the picker, en
        // 0, ko 1, jp 2, ru 3, and the picker tests rely on those numbers.
        for (const char* id : {"en", "ko", "jp", "ru"}) app.language.add_lang_xml(id);
        app.language.loadSettings(device);
    }
    std::string saved() const
    {
        return engine::readWholeFile(app.documentsDir / "lang.settings").value_or("<none>");
    }
    std::string txt(const char* key) const { return game::get_txt(app.language, key); }

    game::test::TestFolder folder{"lang"}; // the parameterised suites' names hold a '/'
    // Initialised from folder, so it has to stay declared after it: members are built in
    // declaration order.
    const fs::path root = folder.path();
    App app;
    engine::LogCapture logs;
};

// A text counts as missing only when its key is absent. "emptied" is present but empty in Russian,
// so the lookup stops there and doesn't go on to the English "English".
TEST_F(LanguageTest, GetTxtFallsBackToEnglishThenToTheKey)
{
    EXPECT_EQ(txt("hello"), "hello") << "before any language is set every key gives itself";
    start("ru");
    EXPECT_EQ(txt("hello"), "Привет");
    EXPECT_EQ(txt("only_en"), "Only English");
    EXPECT_EQ(txt("emptied"), "") << "an empty text of the current language is still its text";
    EXPECT_EQ(txt("nowhere"), "nowhere");
}

TEST_F(LanguageTest, RussianDeviceStartsInRussianAndSavesAtOnce)
{
    start("ru");
    EXPECT_EQ(app.language.current_id, "ru");
    EXPECT_EQ(saved(), R"({"current_id":"ru"})");
    EXPECT_TRUE(logs.contains("Saving(lang.settings): ok!"));
    EXPECT_EQ(app.fontMain, "Noto Sans CJK JP");
    EXPECT_FALSE(app.fontNumbers) << "no numbers font anywhere leaves it unset";
}

// Device codes are compared with the registered ids as they are. "ja" matches none of en, ko, jp
// and ru, so the choice ends at English.
TEST_F(LanguageTest, JapaneseDeviceStartsInEnglishBecauseJapaneseIsJp)
{
    start("ja");
    EXPECT_EQ(app.language.current_id, "en");
    EXPECT_EQ(txt("hello"), "Hello");
}

// One start with a stored choice: settings is the raw content of lang.settings, device the code
// the system reports, expected the id that must end up both current and stored. name becomes part
// of the test's name, so it may hold only letters, digits and underscores.
struct SavedCase
{
    const char* name;
    const char* settings;
    const char* device;
    const char* expected;
};

class LanguageSavedChoiceTest : public LanguageTest, public testing::WithParamInterface<SavedCase>
{
};

// The order tried is stored id, then device, then English. With "fr" stored, which isn't
// registered, device "ru" gives ru, while device "xx" is unknown too and gives en. The file is
// compared afterwards as well, so an unusable choice must have been replaced by the one in effect.
TEST_P(LanguageSavedChoiceTest, SavedChoiceWinsOnlyWhenItIsARegisteredId)
{
    const SavedCase& c = GetParam();
    ASSERT_TRUE(engine::writeFileAtomic(app.documentsDir / "lang.settings", c.settings));
    start(c.device);
    EXPECT_EQ(app.language.current_id, c.expected);
    EXPECT_EQ(saved(), std::string(R"({"current_id":")") + c.expected + "\"}");
}

// "NotJson" stores the bare letters ko without quotes. They name a registered language but don't
// parse as JSON, so the device's jp wins.
INSTANTIATE_TEST_SUITE_P(
    Table, LanguageSavedChoiceTest,
    testing::Values(SavedCase{"SavedKorean", R"({"current_id":"ko"})", "ru", "ko"},
                    SavedCase{"SavedUnregistered", R"({"current_id":"fr"})", "ru", "ru"},
                    SavedCase{"SavedUnregisteredUnknownDevice", R"({"current_id":"fr"})", "xx", "en"},
                    SavedCase{"NoCurrentId", R"({"lang":"ko"})", "ru", "ru"},
                    SavedCase{"CurrentIdNotText", R"({"current_id":7})", "ru", "ru"},
                    SavedCase{"NotJson", "ko", "jp", "jp"}, SavedCase{"Empty", "", "ko", "ko"}),
    [](const auto& info) { return std::string(info.param.name); });

// 65 nested arrays are well-formed JSON, one level over the limit of 64, so depth alone makes the
// file unusable. Its bytes must survive under the .broken name before the new choice takes its
// place.
TEST_F(LanguageTest, ABrokenChoiceIsKeptAside)
{
    const std::string deep = std::string(65, '[') + std::string(65, ']');
    ASSERT_TRUE(engine::writeFileAtomic(app.documentsDir / "lang.settings", deep));
    start("ru");
    EXPECT_EQ(app.language.current_id, "ru");
    EXPECT_EQ(saved(), R"({"current_id":"ru"})");
    EXPECT_EQ(engine::readWholeFile(app.documentsDir / "lang.settings.broken").value_or(""), deep);
    EXPECT_TRUE(logs.contains("ombrelLang: lang.settings does not decode, kept as lang.settings.broken "
                              "(nested deeper than 64 levels)"));
}

TEST_F(LanguageTest, AChoiceThatCannotBeReadIsNeverSavedOver)
{
    // A link to a folder: there, but not a file the game can read.
    fs::create_directories(root / "elsewhere");
    // Creating a link doesn't create its parent folder, so the documents folder has to exist
    // first.
    fs::create_directories(app.documentsDir);
    fs::create_directory_symlink(root / "elsewhere", app.documentsDir / "lang.settings");
    start("ko");
    EXPECT_EQ(app.language.current_id, "ko");
    // Still being a link shows that the save didn't put a regular file in its place. The language
    // itself is set all the same; only the storing is refused.
    EXPECT_TRUE(fs::is_symlink(app.documentsDir / "lang.settings"));
    EXPECT_TRUE(logs.contains("ombrelLang: lang.settings cannot be read (it is a folder, not a file)"));
    EXPECT_TRUE(
        logs.contains("Saving(lang.settings): fail! the stored file was not read, so it is not saved over"));
    EXPECT_FALSE(logs.contains("Saving(lang.settings): ok!"));
}

TEST_F(LanguageTest, SavedUnregisteredIdIsLoggedAndIgnored)
{
    ASSERT_TRUE(engine::writeFileAtomic(app.documentsDir / "lang.settings", R"({"current_id":"fr"})"));
    start(std::nullopt);
    EXPECT_EQ(app.language.current_id, "en");
    EXPECT_TRUE(logs.contains("fr is not supported."));
}

// "zh" is turned into "zh_cn" before the id is looked up, which is why the refusal names zh_cn. A
// refused id leaves the current language and its texts alone. Once zh_cn is registered the same
// call succeeds, and its file may be written after registration because it is read when the
// language is set.
TEST_F(LanguageTest, SetLanguageRefusesUnregisteredIdsAndMapsZh)
{
    start("ko");
    logs.clear();
    EXPECT_FALSE(app.language.setLanguage("zh"));
    EXPECT_FALSE(app.language.setLanguage("de"));
    EXPECT_EQ(logs.lines(), (std::vector<std::string>{"zh_cn is not supported.", "de is not supported."}));
    EXPECT_EQ(app.language.current_id, "ko");
    EXPECT_EQ(txt("hello"), "안녕");

    app.language.add_lang_xml("zh_cn", "Noto Sans CJK SC", "Digits");
    writeLang("zh_cn", R"(<lang hello="你好"/>)");
    EXPECT_TRUE(app.language.setLanguage("zh"));
    EXPECT_EQ(app.language.current_id, "zh_cn");
    EXPECT_EQ(app.fontMain, "Noto Sans CJK SC") << "a language's own font wins";
    EXPECT_EQ(app.fontNumbers, "Digits");
}

// A file that fails to load doesn't stop the switch: the id changes and is stored, and lookups
// fall through to English. The count of one makes sure the failure isn't reported again on the
// way.
TEST_F(LanguageTest, BrokenOrMissingFileLogsOneLineAndLeavesEnglish)
{
    writeLang("ko", "<lang hello=\"x\"><b></lang>");
    fs::remove(app.resourcesDir / "data/lang_jp.xml");
    start("ko");
    EXPECT_EQ(logs.count("lang_ko.xml"), 1u);
    EXPECT_TRUE(logs.contains("XmlParser: trying to close b with lang"));
    EXPECT_EQ(app.language.current_id, "ko");
    EXPECT_EQ(txt("hello"), "Hello");

    logs.clear();
    EXPECT_TRUE(app.language.setLanguage("jp"));
    EXPECT_EQ(logs.count("lang_jp.xml"), 1u);
    EXPECT_EQ(txt("only_en"), "Only English");
    EXPECT_EQ(saved(), R"({"current_id":"jp"})");
}

// The tags balance, so nesting is the only fault. 70000 levels lie far beyond the limit of 256,
// and the loader must give up with a log line instead of exhausting the stack.
TEST_F(LanguageTest, ADeeplyNestedFileIsABrokenFile)
{
    std::string deep;
    for (int i = 0; i < 70000; ++i) deep += "<b>";
    for (int i = 0; i < 70000; ++i) deep += "</b>";
    writeLang("ko", "<lang hello=\"x\">" + deep + "</lang>");
    start("ko");
    EXPECT_EQ(logs.count("lang_ko.xml: XmlParser: elements nested deeper than 256"), 1u);
    EXPECT_EQ(app.language.current_id, "ko");
    EXPECT_EQ(txt("hello"), "Hello") << "the language is set with no texts of its own";
}

TEST_F(LanguageTest, TextsOfMegabytesAreCutOnACharacterBoundaryWithOneLine)
{
    // 3-byte characters, so the limit falls inside one.
    std::string huge;
    while (huge.size() < (1u << 20)) huge += "люб€";
    // "люб€" takes 2+2+2+3 = 9 bytes. 113 repeats fill 1017, the three letters reach 1023, and the
    // euro sign would need bytes 1023 to 1025, so the cut has to fall back from 1024 to 1023.
    writeLang("ru", "<lang hello=\"" + huge + "\" emptied=\"" + huge + "\" ru_extra=\"short\"/>");
    start("ru");
    for (const char* key : {"hello", "emptied"}) {
        const std::string text = txt(key);
        EXPECT_LE(text.size(), 1024u);
        // A UTF-8 character has at most 4 bytes, so stepping back to a boundary costs 3 at most:
        // 1024 - 3 = 1021.
        EXPECT_GE(text.size(), 1021u);
        EXPECT_EQ(text, huge.substr(0, text.size())) << "the start is kept";
        // Continuation bytes have the form 10xxxxxx. The first dropped byte must not be one, or
        // the cut would have split a character.
        EXPECT_NE(static_cast<unsigned char>(huge[text.size()]) & 0xC0, 0x80) << "whole characters only";
    }
    EXPECT_EQ(txt("ru_extra"), "short");
    EXPECT_EQ(logs.count("data/lang_ru.xml: 2 texts longer than 1024 bytes cut, the first"), 1u);
}

TEST_F(LanguageTest, TheChoiceIsWrittenOnlyWhenItChanged)
{
    start("ru");
    ASSERT_EQ(logs.count("Saving(lang.settings): ok!"), 1u);
    // A second context on the same folders stands for the next start of the game. The log capture
    // sees both, so the counts below run on from the first start.
    App again;
    again.xml.resourcesDir = app.resourcesDir;
    again.language.init(again.xml,
                        {app.resourcesDir, app.documentsDir, false, &again.fontMain, &again.fontNumbers});
    for (const char* id : {"en", "ko", "jp", "ru"}) again.language.add_lang_xml(id);
    again.language.loadSettings("ko");
    EXPECT_EQ(again.language.current_id, "ru");
    // Counted without "ok!", so a failed attempt to save would show up as well.
    EXPECT_EQ(logs.count("Saving(lang.settings)"), 1u)
        << "the next start finds the same choice and leaves the file";
    again.language.setLanguage("ko");
    EXPECT_EQ(logs.count("Saving(lang.settings): ok!"), 2u);
    EXPECT_EQ(saved(), R"({"current_id":"ko"})");
}

// With English chosen and its file gone, there is nothing left to fall back on but the key.
// Setting English as the current language must not read, and log, the missing file a second time.
TEST_F(LanguageTest, MissingEnglishLeavesKeys)
{
    fs::remove(app.resourcesDir / "data/lang_en.xml");
    start("en");
    EXPECT_EQ(txt("hello"), "hello");
    EXPECT_EQ(logs.count("lang_en.xml"), 1u) << "English is read once, at start";
}

// An added word never replaces a text the current language has, and it belongs to that language's
// loaded texts, so it is gone after a switch.
TEST_F(LanguageTest, AddCurWordOnlyFillsMissingTexts)
{
    app.language.addCurWord("hello", "ignored before any language");
    start("ru");
    app.language.addCurWord("hello", "Hi");
    app.language.addCurWord("scene_1", "Once upon a time");
    EXPECT_EQ(txt("hello"), "Привет");
    EXPECT_EQ(txt("scene_1"), "Once upon a time");
    app.language.setLanguage("ko");
    EXPECT_EQ(txt("scene_1"), "scene_1") << "a switch drops the added texts";
}

// The lists are named lang_un_<current>_<compared>.txt and hold the texts that the compared
// language has and the current one lacks, sorted by key. "hello" is left out because Japanese has
// it, "blank" and "emptied" because they are empty. Entities appear decoded, and the two lists
// separate their entries differently: the English one puts a space after every entry.
TEST_F(LanguageTest, DebugBuildWritesTheListsOfMissingTexts)
{
    writeLang("en", R"(<lang b="B &amp; b" a="A" a_b="AB" hello="Hello" blank=""/>)");
    writeLang("ru", R"(<lang z="Я" hello="Привет" emptied="" ru_extra="Только русский"/>)");
    start("jp", true);
    EXPECT_EQ(engine::readWholeFile(app.documentsDir / "lang_un_jp_en.txt").value_or("?"),
              "a=\"A\" \ra_b=\"AB\" \rb=\"B & b\" ");
    EXPECT_EQ(engine::readWholeFile(app.documentsDir / "lang_un_jp_ru.txt").value_or("?"),
              "ru_extra=\"Только русский\"\rz=\"Я\"");
    app.language.setLanguage("en");
    app.language.setLanguage("ru");
    EXPECT_TRUE(fs::exists(app.documentsDir / "lang_un_ru_en.txt"));
    // A language is never compared with itself, so neither en against en nor ru against ru leaves
    // a file.
    EXPECT_FALSE(fs::exists(app.documentsDir / "lang_un_en_en.txt"));
    EXPECT_FALSE(fs::exists(app.documentsDir / "lang_un_ru_ru.txt"));
}

TEST_F(LanguageTest, ReleaseBuildWritesNoLists)
{
    start("jp");
    EXPECT_FALSE(fs::exists(app.documentsDir / "lang_un_jp_en.txt"));
}

// Records what the picker asks of its display.
struct RecordingView : game::FlagPickerView
{
    // Points to a list owned by the test, because the picker owns the view and the record must
    // stay readable after the view is gone.
    std::vector<std::string>* calls;
    explicit RecordingView(std::vector<std::string>& out) : calls(&out) {}
    void showHint(const std::string& text) override { calls->push_back("hint " + text); }
    void removeHint() override { calls->push_back("unhint"); }
    void fadeHighlight(std::size_t index, double alpha, int ms) override
    {
        // std::to_string writes 0.3 as "0.300000"; the first three characters give the "0.3" that
        // the tests compare.
        calls->push_back("fade " + std::to_string(index) + " " + std::to_string(alpha).substr(0, 3) + " " +
                         std::to_string(ms));
    }
    void remove() override { calls->push_back("remove"); }
};

// The third and fourth arguments are the step from one flag to the next. "jp" has index 2, so x =
// 100 + 2 * 60 = 220 and y = 50 + 2 * 0 = 50.
TEST_F(LanguageTest, PickerLaysOutOneFlagPerLanguage)
{
    start("en");
    const auto picker = app.language.showList(100, 50, 60, 0, 2, {});
    ASSERT_EQ(picker->items().size(), 4u);
    const game::FlagItem& jp = *picker->items()[2];
    EXPECT_EQ(jp.id, "jp");
    EXPECT_DOUBLE_EQ(jp.x, 220);
    EXPECT_DOUBLE_EQ(jp.y, 50);
    EXPECT_DOUBLE_EQ(jp.w, 160);
    EXPECT_DOUBLE_EQ(jp.h, 100);
    EXPECT_EQ(jp.image, "gfx/langs/lang_jp.png");
    // The language list refers to its flag weakly, so it has to be locked to compare it, and the
    // list entry doesn't keep a flag alive.
    EXPECT_EQ(app.language.getList()[2].mc.lock().get(), &jp);
    EXPECT_TRUE(app.language._open);
}

// With a step of 60 the flags stand at 0, 60, 120 and 180. Entering one shows its hint and fades
// the highlight to 0.3; leaving removes the hint and fades it to 0. Releasing over "ru" fades it
// out, sets the language and runs the callback once, without a call to remove the hint.
TEST_F(LanguageTest, PickerHoverHintsAndReleaseSetsTheLanguage)
{
    start("en");
    int acts = 0;
    std::vector<std::string> calls;
    const auto picker = app.language.showList(0, 0, 60, 0, 1, [&] { ++acts; });
    picker->setView(std::make_unique<RecordingView>(calls));

    picker->touch("began", 60 + 25, 0); // 25 from "ko": inside the 26 radius
    picker->touch("moved", 60 + 26, 0); // exactly on the radius: outside
    picker->touch("moved", 180, 3);     // on "ru"
    picker->touch("ended", 180, 3);
    EXPECT_EQ(calls, (std::vector<std::string>{"hint Korean", "fade 1 0.3 180", "unhint", "fade 1 0.0 280",
                                               "hint Russian", "fade 3 0.3 180", "fade 3 0.0 280"}));
    EXPECT_EQ(app.language.current_id, "ru");
    EXPECT_EQ(acts, 1);
    EXPECT_EQ(saved(), R"({"current_id":"ru"})");
}

// At 60 the touch is 20 from both "ko" and "jp", inside the radius of 26 for each. Both are set in
// list order with a callback apiece, so the later one stays. "cancelled" chooses just as "ended"
// does.
TEST_F(LanguageTest, PickerFlagsCloserThanTwoRadiiAreBothSet)
{
    start("en");
    std::vector<std::string> set;
    const auto picker =
        app.language.showList(0, 0, 40, 0, 1, [&] { set.push_back(app.language.current_id); });
    picker->touch("began", 60, 0); // between "ko" (40) and "jp" (80)
    picker->touch("cancelled", 60, 0);
    EXPECT_EQ(set, (std::vector<std::string>{"ko", "jp"}));
    EXPECT_EQ(app.language.current_id, "jp");
}

// Releasing between two flags runs the callback in the middle of the picker's own loop. Setting
// "ko" rebuilds the menu and removes this picker, yet the loop goes on to "jp", which rebuilds
// once more and removes the first replacement. The test's shared pointers keep the removed pickers
// around for the checks.
TEST_F(LanguageTest, PickerSurvivesACallbackThatRebuildsIt)
{
    start("en");
    std::vector<std::string> calls;
    std::vector<std::shared_ptr<game::FlagPicker>> rebuilt;
    std::function<void()> rebuildMenu = [&] {
        // As the menu does: rebuild itself with a new picker, then set the callback again.
        rebuilt.push_back(app.language.showList(0, 0, 40, 0, 1, {}));
        // The new picker was made with an empty callback, so without this assignment the second
        // flag would have nothing to call and only one rebuild would follow.
        app.language.act = rebuildMenu;
    };
    auto picker = app.language.showList(0, 0, 40, 0, 1, rebuildMenu);
    picker->setView(std::make_unique<RecordingView>(calls));
    picker->touch("began", 60, 0);
    picker->touch("ended", 60, 0);
    EXPECT_EQ(app.language.current_id, "jp") << "the closed picker still sets its second flag";
    EXPECT_EQ(rebuilt.size(), 2u) << "the callback runs once per flag";
    EXPECT_TRUE(picker->isRemoved());
    // The display is told to go exactly once, though the old picker is still at work when it is
    // closed.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "remove"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "fade 2 0.0 280"), 0)
        << "no animation on a removed picker";
    EXPECT_TRUE(rebuilt[0]->isRemoved());
    ASSERT_FALSE(rebuilt[1]->isRemoved());
    rebuilt[1]->closeList();
    EXPECT_TRUE(rebuilt[1]->isRemoved());
    EXPECT_FALSE(app.language._open);
    EXPECT_FALSE(app.language.list_mc);
}

// Letters A to Z become lower case, space and hyphen become an underscore, and the slash, hash,
// quote, backtick and byte 0x92 are dropped.
TEST(LanguageNameTest, GetNameIdNormalisesNames)
{
    EXPECT_EQ(game::get_name_id("Hello World-2/x#'s"), "hello_world_2xs");
    // The literal is split after \x92 because a hex escape takes in every hex digit that follows,
    // and C is one.
    EXPECT_EQ(game::get_name_id("`Ab\x92"
                                "C`"),
              "abc");
    EXPECT_EQ(game::get_name_id("ÄÖ"), "ÄÖ") << "only A to Z are lower-cased";
}

// LC_ALL comes before LC_MESSAGES and LANG, and an empty value counts as unset. LANGUAGE overrides
// the result only if those name a real locale: "ko" is ignored next to LC_ALL=C or with no locale
// at all. It is a colon-separated list whose empty entries are skipped, so ":pt_BR:en" gives "pt".
// Only the lower-cased part before the underscore or dot is returned.
TEST(LanguageNameTest, DeviceLanguageCodeFromTheEnvironmentInTheCLibrarysOrder)
{
    struct Env
    {
        std::map<std::string, std::string> vars;
        std::optional<std::string> code;
    };
    const Env cases[] = {
        {{{"LANG", "ru_RU.UTF-8"}}, "ru"},
        {{{"LC_ALL", "ja_JP.UTF-8"}, {"LANG", "en_US.UTF-8"}}, "ja"},
        {{{"LC_ALL", ""}, {"LANG", "ko_KR"}}, "ko"},
        {{{"LANG", "C.UTF-8"}}, std::nullopt},
        {{{"LANG", "POSIX"}}, std::nullopt},
        {{}, std::nullopt},
        {{{"LC_ALL", "EN"}}, "en"},
        {{{"LC_MESSAGES", "de_DE.UTF-8"}, {"LANG", "en_US.UTF-8"}}, "de"},
        {{{"LC_ALL", "fr_FR"}, {"LC_MESSAGES", "de_DE"}}, "fr"},
        {{{"LANGUAGE", "ru:en"}, {"LANG", "en_US.UTF-8"}}, "ru"},
        {{{"LANGUAGE", ":pt_BR:en"}, {"LC_MESSAGES", "en_GB"}}, "pt"},
        {{{"LANGUAGE", "ko"}, {"LC_ALL", "C"}, {"LANG", "en_US"}}, std::nullopt},
        {{{"LANGUAGE", "ko"}}, std::nullopt},
        {{{"LANGUAGE", ""}, {"LANG", "ru_RU"}}, "ru"},
    };
    for (const Env& e : cases) {
        // Answers like getenv: null for a variable that isn't set, but an empty string for one set
        // to nothing, so the table can test the two apart.
        const auto lookup = [&](const char* name) -> const char* {
            const auto it = e.vars.find(name);
            return it == e.vars.end() ? nullptr : it->second.c_str();
        };
        std::string env;
        for (const auto& [name, value] : e.vars) env += name + "=" + value + " ";
        EXPECT_EQ(game::deviceLanguageCode(lookup), e.code) << env;
    }
}

} // namespace
