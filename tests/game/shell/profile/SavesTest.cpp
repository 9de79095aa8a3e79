/*
 * Checks that the profile and the settings survive being saved and loaded, also when the stored
 * files are damaged, outdated or unreadable. A test fills save04.json and settings.json in the
 * documents folder, runs loadData or saveData on an App, then looks at the App's fields, the files
 * and the captured log. Values placed in the App before a load show whether the load changed them,
 * so that order matters. saveData hands the writing over, and waitForSaves reports how it ended. A
 * load that finds a file it cannot read makes later saves of that App refuse.
 */
#include "game/shell/profile/Saves.h"

#include "ProfileFixture.h"
#include "engine/files/Json.h"
#include "game/online/Lockstep.h"
#include "game/shell/profile/Profile.h"
#include "game/shell/startup/Startup.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace game {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

class SavesTest : public ProfileFixture
{
protected:
    // A profile touching every field, with a battle record holding its per-second snapshots.
    void fillProfile(LoginObj& p)
    {
        p.domain = "tech";
        p.light = "l3";
        p.heavy = "h2";
        p.gid = 4;
        p.hue = 137.5;
        p.saturate = 0.3;
        p.flag = "h4";
        p.gold = 123456.75;
        p.diamonds = 42;
        p.energy = 0.1 + 0.2; // not a short decimal: must come back bit for bit
        p.energymax = 200;
        p.energy_date = 1767000000;
        // strike_charges is stored as zero: the maps are compared whole, so a save that drops zero
        // entries fails.
        p.items = {
            {"commander_l2", 3}, {"commander_xp_l2", 77}, {"strike_charges", 0}, {"freeze_range_pts", 4}};
        p.maps_stats["map11"] = {{"win", true},
                                 {"stars", 2},
                                 {"ended", true},
                                 {"killed", {{"1", 30}, {"2", 12}}},
                                 {"1", {{"nanos", {{"1", 55.5}, {"2", 20}}}, {"hives", {{"1", 2}}}}},
                                 {"2", {{"nanos", {{"1", 60}}}, {"hives", {{"1", 3}, {"2", 1}}}}}};
        p.option_lock = true;
        p.option_sent = true;
    }
};

// Compares field by field with non-fatal checks, so one run reports each field that differs.
// Doubles are compared exactly, without a tolerance. A field added to LoginObj has to be added
// here too, or its loss on the way through the file goes unnoticed.
void expectSameProfile(const LoginObj& a, const LoginObj& b)
{
    EXPECT_EQ(a.domain, b.domain);
    EXPECT_EQ(a.light, b.light);
    EXPECT_EQ(a.heavy, b.heavy);
    EXPECT_EQ(a.gid, b.gid);
    EXPECT_EQ(a.hue, b.hue);
    EXPECT_EQ(a.saturate, b.saturate);
    EXPECT_EQ(a.flag, b.flag);
    EXPECT_EQ(a.gold, b.gold);
    EXPECT_EQ(a.diamonds, b.diamonds);
    EXPECT_EQ(a.energy, b.energy);
    EXPECT_EQ(a.energymax, b.energymax);
    EXPECT_EQ(a.energy_date, b.energy_date);
    EXPECT_EQ(a.maps_stats, b.maps_stats);
    EXPECT_EQ(a.items, b.items);
    EXPECT_EQ(a.option_zoom, b.option_zoom);
    EXPECT_EQ(a.option_lock, b.option_lock);
    EXPECT_EQ(a.option_sent, b.option_sent);
    EXPECT_EQ(a.unknown, b.unknown);
}

TEST_F(SavesTest, AFullProfileReadsBackTheSame)
{
    fillProfile(app.login_obj);
    app.scaleGraphics = 2.7;
    ASSERT_TRUE(saveData(app));
    EXPECT_TRUE(log.contains("Saving(save04.json): ok!"));
    EXPECT_TRUE(log.contains("Saving(settings.json): ok!"));
    // Whole-document equality: no other setting was given, so scale must be the only key written.
    EXPECT_EQ(readDocument("settings.json"), (json{{"scale", 2.7}}));

    // The second App starts from defaults and shares only the folder, so equal values can only
    // have come from the files.
    App loaded;
    loaded.documentsDir = app.documentsDir;
    loadData(loaded);
    expectSameProfile(loaded.login_obj, app.login_obj);
    EXPECT_EQ(loaded.scaleGraphics, 2.7);
    EXPECT_TRUE(log.contains("Loading(save04.json): ok!"));
    EXPECT_FALSE(log.contains("loadData:")) << "a file the game wrote needs no repair";

    // Snapshots keep their numbered keys as written.
    EXPECT_EQ(loaded.login_obj.maps_stats.at("map11").at("2").at("hives").at("2"), 1);
}

// Two rounds on the same app: first no files at all, then files of zero bytes. An empty file
// counts as nothing stored, not as a broken one, and the 1.5 set beforehand must survive both
// loads.
TEST_F(SavesTest, MissingOrEmptyFilesLeaveTheDefaults)
{
    app.scaleGraphics = 1.5;
    loadData(app);
    expectSameProfile(app.login_obj, LoginObj{});
    EXPECT_EQ(app.scaleGraphics, 1.5);

    writeDocument("save04.json", "");
    writeDocument("settings.json", "");
    loadData(app);
    expectSameProfile(app.login_obj, LoginObj{});
    EXPECT_EQ(app.scaleGraphics, 1.5);
    EXPECT_TRUE(log.contains("save04.json is empty"));
}

TEST_F(SavesTest, ABrokenFileIsKeptAsideBeforeTheDefaultsAreUsed)
{
    // An object cut short, an array and a string that are valid JSON but no object, and plain
    // garbage. All four end alike: the file moves to the .broken name with its bytes unchanged.
    const std::vector<std::string> broken = {"{\"gold\": 12", "[1, 2, 3]", "\"text\"", "garbage"};
    for (const std::string& text : broken) {
        SCOPED_TRACE(text);
        // Frees the plain .broken name for this round; left in place, the old copy would push the
        // next one to a numbered name such as save04.json.broken2.
        fs::remove(documentsFile("save04.json.broken"));
        writeDocument("save04.json", text);
        // 1 is not the new player's 5000, so it tells keeping the profile apart from resetting it.
        app.login_obj.gold = 1;
        loadData(app);
        EXPECT_EQ(app.login_obj.gold, 1) << "the profile in memory stays";
        EXPECT_FALSE(fs::exists(documentsFile("save04.json")));
        EXPECT_EQ(engine::readWholeFile(documentsFile("save04.json.broken")).value_or("?"), text);
        EXPECT_TRUE(log.contains("save04.json does not decode, kept as save04.json.broken"));
    }

    saveData(app);
    EXPECT_EQ(engine::readWholeFile(documentsFile("save04.json.broken")).value_or("?"), broken.back())
        << "the next save does not touch the broken file";

    writeDocument("settings.json", "{scale:");
    app.scaleGraphics = 3;
    loadData(app);
    EXPECT_EQ(app.scaleGraphics, 3);
    EXPECT_TRUE(fs::exists(documentsFile("settings.json.broken")));
}

TEST_F(SavesTest, AnOlderFileWithoutItemsLoads)
{
    writeDocument("save04.json",
                  R"({"domain":"toxic","light":"l1","gid":1,"hue":0,"saturate":1,"flag":"l1","gold":300,)"
                  R"("diamonds":5,"energy":40,"energymax":200,"maps_stats":{"map11":{"stars":3}}})");
    loadData(app);
    EXPECT_EQ(app.login_obj.domain, "toxic");
    EXPECT_EQ(app.login_obj.gold, 300);
    // map11's record has stars but no win flag and still counts as one jungle win, although the
    // profile's own domain is toxic.
    EXPECT_EQ(login_obj_get_wins_by_domain(app, "jungle"), 1);
    EXPECT_EQ(app.login_obj.items, (std::map<std::string, long long>{{"commander_l2", 1}}))
        << "missing counters get the new player's";
    login_obj_add_item_lvl(app.login_obj, "domain_intro_toxic");
    EXPECT_EQ(login_obj_get_item_lvl(app.login_obj, "domain_intro_toxic"), 1);
    EXPECT_FALSE(app.login_obj.energy_date) << "absent until the top bar sets it";
}

TEST_F(SavesTest, UnknownFieldsAreWrittenBack)
{
    // Unknown data sits at three depths: beside the known fields, inside a map's record and among
    // the counters. Losing it at one depth fails its own check below.
    writeDocument("save04.json", R"({"gold":10,"achievements":{"first_blood":true},"version":7,)"
                                 R"("maps_stats":{"map1":{"stars":1,"replay":[1,2,3]}},)"
                                 R"("items":{"commander_l2":2,"future_counter":9}})");
    writeDocument("settings.json", R"({"scale":3,"vsync":false})");
    // The load has to come first: the save writes back what it picked up, and an App that had not
    // loaded would have no achievements or vsync to write.
    loadData(app);
    EXPECT_EQ(app.scaleGraphics, 3);
    saveData(app);

    const json saved = readDocument("save04.json");
    EXPECT_EQ(saved.at("achievements"), (json{{"first_blood", true}}));
    EXPECT_EQ(saved.at("version"), 7);
    EXPECT_EQ(saved.at("maps_stats").at("map1").at("replay"), (json{1, 2, 3}));
    EXPECT_EQ(saved.at("items").at("future_counter"), 9);
    EXPECT_EQ(saved.at("gold"), 10);
    EXPECT_EQ(readDocument("settings.json"), (json{{"scale", 3}, {"vsync", false}}));
}

struct RepairCase
{
    // Becomes the test's name suffix, so it has to be unique and made of letters, digits or
    // underscores; the test body also compares it to pick out the gold case.
    const char* name;
    const char* stored; // fields placed into an otherwise valid stored profile
    std::function<void(const LoginObj&)> check;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in RepairCase's namespace;
// failures then show the stored JSON instead of raw bytes.
void PrintTo(const RepairCase& c, std::ostream* os)
{
    *os << c.stored;
}

// SavesTest already brings testing::Test, so only the parameter interface is added; TestWithParam
// would bring a second Test base.
class ProfileRepairTest : public SavesTest, public testing::WithParamInterface<RepairCase>
{
};

TEST_P(ProfileRepairTest, RepairsFieldByField)
{
    const RepairCase& c = GetParam();
    // 777 differs from the new player's 5000, so finding it after the load proves that the repair
    // left gold alone.
    json stored = json::parse(R"({"gold":777,"items":{"commander_l3":2}})");
    // update replaces whole top-level values and does not merge inside them: a case that gives
    // items loses the commander_l3 above unless it repeats it.
    stored.update(json::parse(c.stored));
    writeDocument("save04.json", stored.dump());
    loadData(app);
    c.check(app.login_obj);
    if (std::string(c.name) != "GoldNotANumber") {
        EXPECT_EQ(app.login_obj.gold, 777) << "the other fields load as stored";
    }
    EXPECT_TRUE(log.contains("loadData: save04.json")) << "a repair is logged";
}

// Each entry damages one field. An unusable single value gives way to a fixed one: gid 0, 10 and
// 2.5 all become 1. heavy is left unset instead, and a bad entry inside items or maps_stats is
// dropped without its neighbours.
INSTANTIATE_TEST_SUITE_P(
    Fields, ProfileRepairTest,
    testing::Values(
        RepairCase{"UnknownDomain", R"({"domain":"atlantis"})",
                   [](const LoginObj& p) { EXPECT_EQ(p.domain, "jungle"); }},
        RepairCase{"LightIsAHeavyCommander", R"({"light":"h1"})",
                   [](const LoginObj& p) { EXPECT_EQ(p.light, "l2"); }},
        RepairCase{"HeavyIsALightCommander", R"({"heavy":"l3"})",
                   [](const LoginObj& p) { EXPECT_FALSE(p.heavy); }},
        RepairCase{"GidZero", R"({"gid":0})", [](const LoginObj& p) { EXPECT_EQ(p.gid, 1); }},
        RepairCase{"GidTen", R"({"gid":10})", [](const LoginObj& p) { EXPECT_EQ(p.gid, 1); }},
        RepairCase{"GidFraction", R"({"gid":2.5})", [](const LoginObj& p) { EXPECT_EQ(p.gid, 1); }},
        RepairCase{"GoldNotANumber", R"({"gold":"lots"})",
                   [](const LoginObj& p) { EXPECT_EQ(p.gold, 5000); }},
        RepairCase{"FlagWithPath", R"({"flag":"../../etc"})",
                   [](const LoginObj& p) { EXPECT_EQ(p.flag, "l2"); }},
        RepairCase{"OptionNotABoolean", R"({"option_lock":"yes"})",
                   [](const LoginObj& p) { EXPECT_FALSE(p.option_lock); }},
        RepairCase{"RecordNotAnObject", R"({"maps_stats":{"map1":3,"map11":{"stars":2}}})",
                   [](const LoginObj& p) {
                       EXPECT_FALSE(p.maps_stats.count("map1"));
                       EXPECT_EQ(p.maps_stats.at("map11").at("stars"), 2);
                   }},
        RepairCase{
            "CountersNotWholeNumbers",
            R"({"items":{"commander_l3":2,"a":"x","b":1.5,"c":null,"d":4.0,"e":18446744073709551615}})",
            [](const LoginObj& p) {
                // a is text, b has a fraction, c is null and e, 2^64 - 1, does not fit a long
                // long, so all four are dropped; d is written as 4.0 but has a whole value and is
                // kept as 4.
                EXPECT_EQ(p.items, (std::map<std::string, long long>{{"commander_l3", 2}, {"d", 4}}));
            }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SavesTest, HugeValuesInTheSaveMakeNoHugeLogLines)
{
    const std::string huge(1 << 20, 'a');
    writeDocument("save04.json", R"({"flag":")" + huge + R"(","items":{")" + huge + R"(\n":"x"},)" +
                                     R"("maps_stats":{")" + huge + R"(":3}})");
    loadData(app);
    EXPECT_EQ(app.login_obj.flag, "l2") << "a flag longer than a file name is no flag";
    // The decoded name is 1048576 letters and one newline, 1048577 bytes in all; the message
    // quotes the first 80 and states the full size.
    EXPECT_TRUE(
        log.contains("loadData: save04.json counter " + std::string(80, 'a') + "... (1048577 bytes)"));
    for (const std::string& line : log.lines()) EXPECT_LT(line.size(), 400u) << line.substr(0, 100);
}

TEST_F(SavesTest, StoredScaleIsUsedOnlyWhenSensible)
{
    // 0.5 and 8 are accepted while 0.4 and 9 are not, which brackets both ends of the range. Text,
    // null, an absent key and 1e400, which is beyond a double, also leave the current scale of 2.
    const std::vector<std::pair<std::string, double>> cases = {
        {R"({"scale":0.5})", 0.5}, {R"({"scale":8})", 8},    {R"({"scale":0.4})", 2},
        {R"({"scale":9})", 2},     {R"({"scale":"3"})", 2},  {R"({"scale":null})", 2},
        {R"({"other":1})", 2},     {R"({"scale":1e400})", 2}};
    for (const auto& [text, scale] : cases) {
        // A rejected value keeps whatever scale is current, so each round starts again from 2;
        // without this the 0.4 case would find the 8 of the round before.
        app.scaleGraphics = 2;
        writeDocument("settings.json", text);
        loadData(app);
        EXPECT_EQ(app.scaleGraphics, scale) << text;
    }
}

TEST_F(SavesTest, SettingsGiveTheAssetAddressAndTheTintCapUnlessAFlagDoes)
{
    writeDocument(
        "settings.json",
        R"({"scale":2,"asset_url":"https://art.example.org/od","tint_cache_mb":64,)"
        R"("community_url":"https://chat.example.org/ombrel","relay":"relay.example.org:6000","input_delay":5})");
    loadData(app);
    EXPECT_EQ(inputDelayOf(app), 5);
    EXPECT_EQ(app.relay.host, "relay.example.org");
    EXPECT_EQ(app.relay.port, 6000);
    EXPECT_EQ(app.ombrel.url, "https://art.example.org/od/") << "the address gets its trailing slash";
    EXPECT_EQ(app.tintCacheMaxBytes, 64ull << 20);
    EXPECT_EQ(app.communityUrl, "https://chat.example.org/ombrel") << "a link keeps its form";

    // Filled by position, so the order of the members matters: address, cap, link, and a mark that
    // makes the load leave the relay host and port set next alone.
    app.settingFlags = {"http://127.0.0.1:8000/", 1.5, "https://chat.example.org/other", true};
    app.relay.host = "127.0.0.1";
    app.relay.port = 7000;
    loadData(app);
    EXPECT_EQ(app.relay.host, "127.0.0.1") << "--relay wins";
    EXPECT_EQ(app.relay.port, 7000);
    EXPECT_EQ(app.ombrel.url, "http://127.0.0.1:8000/");
    // The flag's fraction must not be cut to 1: 1.5 * 2^20 = 3 * 2^19 = 1572864 bytes.
    EXPECT_EQ(app.tintCacheMaxBytes, 3ull << 19);
    EXPECT_EQ(app.communityUrl, "https://chat.example.org/other");
    saveData(app);
    const json saved = readDocument("settings.json");
    EXPECT_EQ(saved.at("asset_url"), "https://art.example.org/od/") << "a flag holds for its run only";
    EXPECT_EQ(saved.at("tint_cache_mb"), 64);
    EXPECT_EQ(saved.at("community_url"), "https://chat.example.org/ombrel");
    EXPECT_EQ(saved.at("relay"), "relay.example.org:6000");
    EXPECT_EQ(saved.at("input_delay"), 5);
}

TEST_F(SavesTest, SettingsThatCannotBeUsedAreLoggedAndKeptInTheFile)
{
    // The file decodes but no value in it is usable, so each setting falls back by itself instead
    // of the whole file being rejected.
    writeDocument(
        "settings.json",
        R"({"asset_url":"file:///etc/","tint_cache_mb":-3,"scale":[2],"community_url":"javascript:x",)"
        R"("relay":"no port","input_delay":1})");
    loadData(app);
    EXPECT_EQ(inputDelayOf(app), kDefaultInputDelay);
    EXPECT_TRUE(log.contains("settings.json input_delay 1 cannot be used"));
    EXPECT_EQ(app.relay.host, "127.0.0.1");
    EXPECT_EQ(app.relay.port, 5058);
    EXPECT_TRUE(log.contains(R"(settings.json relay "no port" cannot be used)"));
    EXPECT_EQ(app.ombrel.url, "") << "no address: nothing is downloaded";
    EXPECT_EQ(app.communityUrl, "") << "no link";
    EXPECT_TRUE(log.contains(R"(settings.json community_url "javascript:x" cannot be used)"));
    EXPECT_EQ(app.tintCacheMaxBytes, 256ull << 20);
    EXPECT_EQ(app.scaleGraphics, 2);
    EXPECT_TRUE(log.contains(R"(settings.json asset_url "file:///etc/" cannot be used)"));
    EXPECT_TRUE(log.contains("settings.json tint_cache_mb -3 cannot be used"));
    saveData(app);
    const json saved = readDocument("settings.json");
    // The unusable address and cap go back as they were read, so the player's text is not lost;
    // scale differs, because the App's current value replaces it.
    EXPECT_EQ(saved.at("asset_url"), "file:///etc/");
    EXPECT_EQ(saved.at("tint_cache_mb"), -3);
    EXPECT_EQ(saved.at("scale"), 2) << "the scale is the current one";
}

TEST_F(SavesTest, AFailedWriteIsLoggedAndKeepsTheProfile)
{
    // A regular file standing in for the documents folder makes creating a file inside it fail
    // even for root, which removing permissions would not.
    const fs::path blocker = root / "not-a-folder";
    ASSERT_TRUE(engine::writeFileAtomic(blocker, "x"));
    app.documentsDir = blocker;
    app.login_obj.gold = 3;
    // True says only that the writes were accepted; the failure shows up in waitForSaves, once
    // they have run.
    EXPECT_TRUE(saveData(app)) << "handed over";
    EXPECT_FALSE(waitForSaves(app));
    EXPECT_TRUE(log.contains("Saving(save04.json): fail! cannot create a temporary file: Not a directory"));
    EXPECT_TRUE(log.contains("Saving(settings.json): fail! cannot create a temporary file: Not a directory"));
    EXPECT_EQ(app.login_obj.gold, 3);

    // Earlier lines also begin with "Saving(save04.json): fail!", so they are cleared before that
    // text is looked for again.
    log.clear();
    app.documentsDir.clear();
    EXPECT_FALSE(saveData(app));
    EXPECT_TRUE(log.contains("Saving(save04.json): fail!")) << "no documents folder: nothing is written";
}

// Builds arrays inside arrays: nested(2) gives [[1]], and nested(2, "{}") gives [[{}]]. levels
// must not be negative, as the cast to size_t would turn it into a huge count.
std::string nested(int levels, const std::string& inner = "1")
{
    return std::string(static_cast<std::size_t>(levels), '[') + inner +
           std::string(static_cast<std::size_t>(levels), ']');
}

TEST_F(SavesTest, EveryBrokenCopyIsKeptUnderItsOwnName)
{
    // The middle text is complete JSON and is rejected for its depth alone, while the other two do
    // not parse.
    const std::string texts[] = {R"({"gold": 12)", R"({"gold": )" + nested(70000) + "}", "garbage"};
    for (const std::string& text : texts) {
        writeDocument("save04.json", text);
        loadData(app);
        saveData(app);
    }
    EXPECT_EQ(engine::readWholeFile(documentsFile("save04.json.broken")).value_or("?"), texts[0]);
    EXPECT_EQ(engine::readWholeFile(documentsFile("save04.json.broken2")).value_or("?"), texts[1]);
    EXPECT_EQ(engine::readWholeFile(documentsFile("save04.json.broken3")).value_or("?"), texts[2]);
    EXPECT_TRUE(log.contains(
        "save04.json does not decode, kept as save04.json.broken2 (nested deeper than 64 levels)"));
    EXPECT_EQ(readDocument("save04.json").value("gold", -1.0), 5000)
        << "the new-player profile is saved beside them";
}

// A deep value used to overflow the stack when it was copied, logged or written: at every save
// (a deep unknown field of the profile) or every start (settings.json).
TEST_F(SavesTest, FilesNestedTooDeepAreBrokenFilesAndTheGameGoesOn)
{
    // gold is fine in itself, yet 77 must not be taken: a file that is too deep is rejected whole,
    // not repaired field by field.
    writeDocument("save04.json", R"({"gold": 77, "future": )" + nested(70000) + "}");
    writeDocument("settings.json", R"({"scale": 3, "future": )" + nested(70000, "{}") + "}");
    app.scaleGraphics = 2;
    loadData(app);
    EXPECT_EQ(app.login_obj.gold, 5000);
    EXPECT_EQ(app.scaleGraphics, 2);
    EXPECT_TRUE(log.contains("loadData: settings.json does not decode, kept as settings.json.broken"));
    EXPECT_TRUE(saveData(app));
    EXPECT_TRUE(waitForSaves(app));
    EXPECT_TRUE(readDocument("save04.json").is_object());

    // Just under the limit is a sound file, and it round-trips.
    writeDocument("save04.json", R"({"gold": 78, "future": )" + nested(engine::kMaxJsonDepth - 1) + "}");
    // The object around the arrays is a level of its own, which is why one is subtracted: with a
    // limit of 64, 63 arrays and the object make 64.
    loadData(app);
    EXPECT_EQ(app.login_obj.gold, 78);
    saveData(app);
    EXPECT_EQ(readDocument("save04.json").at("future"), json::parse(nested(engine::kMaxJsonDepth - 1)));
}

TEST_F(SavesTest, AFolderInPlaceOfASaveIsSaidAndLeftAlone)
{
    fs::create_directories(documentsFile("save04.json"));
    fs::create_directories(documentsFile("settings.json"));
    loadData(app);
    EXPECT_TRUE(
        log.contains("loadData: save04.json cannot be read (it is a folder, not a file); it is kept as it is "
                     "and the game does not save over it"));
    EXPECT_FALSE(log.contains("is empty"));
    EXPECT_TRUE(log.contains("msg: save_not_read")) << "and a toast tells the player";
    // Unlike a write that fails later, this save is refused at once: the load noted that the
    // stored file was not read, so nothing is handed over.
    EXPECT_FALSE(saveData(app));
    EXPECT_TRUE(log.contains("Saving(save04.json): fail! the stored file was not read"));
    EXPECT_TRUE(log.contains("Saving(settings.json): fail! the stored file was not read"));
    EXPECT_TRUE(fs::is_directory(documentsFile("save04.json")));
}

// The case that lost progress: a save that exists but cannot be read (here: not readable by the
// player running the game) must survive the defaults being saved, at a payment or at quitting.
TEST_F(SavesTest, ASaveThatCannotBeReadIsNeverSavedOver)
{
    const std::string stored = R"({"gold": 123456, "diamonds": 99})";
    writeDocument("save04.json", stored);
    ::chmod(documentsFile("save04.json").c_str(), 0);
    ::chmod(app.documentsDir.c_str(), 0777); // the player may still replace files in the folder

    // Runs the whole session and returns one bool, because it may run in a child process, where
    // failed EXPECTs and changes to app or log would not reach the parent.
    const auto playAndQuit = [this] {
        loadData(app);
        const bool paid = login_remove_resource(app, "energy", 10);
        saveData(app);
        waitForSaves(app);
        return paid && log.contains("loadData: save04.json cannot be read (Permission denied)") &&
               log.contains("Saving(save04.json): fail! the stored file was not read");
    };
    bool refused = false;
    if (::geteuid() == 0) {
        // Root reads every file: play as an unprivileged user in a child process.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The group is dropped first, because after setuid the process no longer has the right
            // to change it. If either call fails the child reports failure, since as root it could
            // read the file and the run would prove nothing.
            const bool asNobody = ::setgid(65534) == 0 && ::setuid(65534) == 0;
            ::_exit(asNobody && playAndQuit() ? 0 : 1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // A child killed by a signal has no exit code, so WIFEXITED is checked first and a crash
        // leaves refused false.
        refused = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    } else {
        refused = playAndQuit();
    }
    EXPECT_TRUE(refused) << "the load says why, and the saves refuse to write over the stored file";
    ::chmod(documentsFile("save04.json").c_str(), 0600);
    // The file must still hold the stored text byte for byte; had a save replaced it, the default
    // profile would show here.
    EXPECT_EQ(engine::readWholeFile(documentsFile("save04.json")).value_or("?"), stored);
}

} // namespace
} // namespace game
