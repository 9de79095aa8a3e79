// Checks the generated resources folder against the inventory of images and sprite sheets
// the game asks for, and the descriptors against what the art registry reads.
#include <cairo.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// OD_RESOURCES is a macro the build must define as a path. The resources have to be generated
// there before these tests run.
const fs::path kRes = OD_RESOURCES;

// Both ends are included, and from greater than to gives an empty list. With 1, 4 and ".png" the
// prefix "image/hive_top_5y" yields the names ending in 5y1.png to 5y4.png.
std::vector<std::string> numbered(const std::string& prefix, int from, int to, const std::string& suffix)
{
    std::vector<std::string> v;
    for (int i = from; i <= to; ++i) v.push_back(prefix + std::to_string(i) + suffix);
    return v;
}

// The folder needs its trailing slash because the parts are simply joined; the extension is added
// here and must not be in the names.
void add(std::vector<std::string>& all, const std::string& folder, std::initializer_list<const char*> names)
{
    for (const char* n : names) all.push_back(folder + n + ".png");
}

// Every fixed image name the game uses (map pictures come per map document and are checked
// by the map tests).
std::vector<std::string> inventory()
{
    // Paths are relative to kRes. The vector keeps duplicates, so a name listed twice counts twice
    // in the total that the first test compares.
    std::vector<std::string> all;
    add(all, "image/",
        {"hive_bot_2", "hive_top_2x", "hive_bot_3", "hive_bot_4", "hive_bot_5", "hive_top_1x", "magnet",
         "line_1", "line_2", "lamp2", "laser_blue", "color_base"});
    for (const auto& v :
         {numbered("image/hive_top_5y", 1, 4, ".png"), numbered("image/hive_top_1y", 1, 4, ".png")})
        all.insert(all.end(), v.begin(), v.end());
    add(all, "image/ico/",
        {"gold",    "diamonds", "energy", "notification2", "squads1",    "population1", "hives1", "gun",
         "deads",   "bridge",   "strike", "plate",         "superarmor", "descent",     "freeze", "menu",
         "zoomin",  "zoomout",  "help",   "lock",          "unlock",     "full",        "half",   "quake",
         "restart", "exit",     "mouse",  "mouse_left",    "star",       "star_",       "lvlup"});
    add(all, "image/flags/", {"l1", "l2", "l3", "l4", "l5", "h1", "h2", "h3", "h4", "h5", "rnd"});
    // Seven files per commander: a plain portrait, five emotions and a face, 56 in all.
    for (const char* c : {"l1", "l2", "l3", "l4", "h1", "h2", "h3", "h4"}) {
        all.push_back(std::string("image/leaders/") + c + ".png");
        for (const char* e : {"angry", "happy", "normal", "shy", "surprised"})
            all.push_back(std::string("image/leaders/") + c + "_" + e + ".png");
        all.push_back(std::string("image/faces/") + c + ".png");
    }
    add(all, "image/faces/", {"rect", "rect_bot3", "_light", "_heavy", "_bg2"});
    add(all, "image/masks/", {"linear", "rect", "round"});
    add(all, "image/gui/", {"bar", "linear_break", "bg1_mid", "bg1_top", "bg1_bot"});
    for (const char* d :
         {"jungle", "toxic", "desert", "tech", "sea", "oriental", "industrial", "space", "doom", "alien"}) {
        all.push_back(std::string("image/domains/") + d + ".png");
        all.push_back(std::string("image/domains_big/") + d + ".png");
    }
    add(all, "image/domains/",
        {"microlines", "hexes_top", "hexes_bot", "defaut", "selbot1", "selbot2", "selbot3", "point1"});
    // Three files per level: gold has a bottom and a top, diamonds a top alone.
    for (int i = 1; i <= 5; ++i) {
        all.push_back("image/lootboxes/gold" + std::to_string(i) + "bot.png");
        all.push_back("image/lootboxes/gold" + std::to_string(i) + "top.png");
        all.push_back("image/lootboxes/diamonds" + std::to_string(i) + "top.png");
    }
    add(all, "image/skills/",
        {"_bg",          "_num",          "exp",           "squad_size",  "loot",    "nanoadd",
         "dmg_crit_c",   "dmg_crit_v",    "starting_nano", "air_speed",   "dmg",     "squads_max",
         "penetration",  "barrier_start", "armor",         "barrier_max", "defense", "tesla_reload",
         "barrier_home", "tesla_dmg",     "barrier_dmg"});
    // The loops form 40 combinations of spell and attribute, and the set below lets through the 20
    // that exist. A new upgrade needs its tag in the set and its parts in these two lists.
    for (const char* s : {"strike", "plate", "superarmor", "descent", "freeze"})
        for (const char* a :
             {"chargesmax", "power", "cooldown", "targets", "double", "barrier", "slow", "range"}) {
            const std::string tag = std::string(s) + "_" + a;
            static const std::set<std::string> tags = {
                "strike_chargesmax",     "strike_power",     "strike_cooldown",    "strike_targets",
                "plate_chargesmax",      "plate_power",      "plate_double",       "plate_targets",
                "superarmor_chargesmax", "superarmor_power", "superarmor_barrier", "superarmor_targets",
                "descent_chargesmax",    "descent_power",    "descent_cooldown",   "descent_targets",
                "freeze_chargesmax",     "freeze_slow",      "freeze_range",       "freeze_targets"};
            if (tags.count(tag)) all.push_back("image/skills/" + tag + ".png");
        }
    add(all, "image/sprites1/", {"stuff1", "stuff2", "stuff3", "stuff4"});
    add(all, "image/sprites2/",
        {"l1", "l2", "l3", "l4", "l5", "l6", "h1", "h2", "h3", "h4", "h5", "h6", "f1", "f2", "f5",
         "cyclope100", "boss1"});
    // The commander scenes: the thumbnail, the two pictures of the series, and their backdrop,
    // mask and lock.
    add(all, "scenes/", {"bg", "4x3", "lock"});
    // For "l1" the names are l1_1.png, the thumbnail, and l1_1_1.png and l1_1_2.png, the two
    // pictures, as drawScenes writes them.
    for (const char* c : {"l1", "l2", "l3", "l4", "h1", "h2", "h3", "h4"})
        for (const char* suffix : {"_1", "_1_1", "_1_2"})
            all.push_back(std::string("scenes/") + c + suffix + ".png");
    add(all, "gfx/langs/", {"lang_en", "lang_ko", "lang_jp", "lang_ru"});
    add(all, "gfx/stores/", {"discord"});
    add(all, "maps/",
        {"tutorial",
         "cannon1_base",
         "cannon1_top",
         "cannon1_barrel",
         "spine",
         "fan",
         "train1",
         "train2",
         "plane1",
         "plane2",
         "cloud1",
         "cloud2",
         "cloud3",
         "particle_industrial",
         "particle_green",
         "rain2",
         "map21_metal",
         "octopus_scin",
         "octopus_body",
         "octopus_eye1",
         "octopus_eye2",
         "octopus_eye3",
         "map36_ship",
         "map17_sign",
         "map17_sign_light",
         "map19_sign",
         "map19_sign1",
         "map19_sign5",
         "chainPart1",
         "chainPart2"});
    add(all, "scenes/", {"bg", "4x3", "lock"});
    return all;
}

// Width and height stay 0 when the file could not be read, so the size checks fail along with ok.
struct Png
{
    int width = 0, height = 0;
    bool ok = false;
};

Png readPng(const fs::path& p)
{
    // Cairo returns a surface even on failure, one in an error state and not a null pointer. That
    // is why the status is tested, and why the surface is destroyed in both cases.
    cairo_surface_t* s = cairo_image_surface_create_from_png(p.c_str());
    Png r;
    r.ok = cairo_surface_status(s) == CAIRO_STATUS_SUCCESS;
    if (r.ok) {
        r.width = cairo_image_surface_get_width(s);
        r.height = cairo_image_surface_get_height(s);
    }
    cairo_surface_destroy(s);
    return r;
}

TEST(ArtInventory, EveryImageOfTheInventoryIsAReadablePng)
{
    const auto all = inventory();
    // The total guards against names lost from the list by accident. The 27 are eight commanders
    // with three files plus three shared images; adding a name to the inventory means raising the
    // sum here.
    EXPECT_EQ(all.size(), 274u + 27u) << "the fixed names and the commander scenes";
    for (const auto& rel : all) {
        const Png p = readPng(kRes / rel);
        // EXPECT lets the loop go on, so a single run reports all the missing files and not just
        // the first.
        EXPECT_TRUE(p.ok) << rel;
        // Fails for a one-pixel image as well as for an unread one, whose product is 0.
        EXPECT_GT(p.width * p.height, 1) << rel;
    }
    EXPECT_EQ(readPng(kRes / "image/leaders/h3_shy.png").height, 900);
}

// A run of neighbouring frames with the same group name. The start is 1-based, so the first
// frame's index in the JSON array is start - 1.
struct Sequence
{
    std::string name;
    int start, count;
};

// The sequences hold numbers that refer to the frames array inside doc, so the two must stay
// together.
struct Descriptor
{
    nlohmann::json doc;
    std::vector<Sequence> sequences; // in frame order, as the art registry cuts them
};

// Reads a descriptor and checks what every sheet must satisfy; returns its sequences.
Descriptor readDescriptor(const std::string& folder, const std::string& id)
{
    // The checks in this function are EXPECTs because the ASSERT macros can be used only in
    // functions that return void. After a failed check the code therefore carries on and must cope
    // with the bad value.
    Descriptor d;
    std::ifstream in(kRes / ("image/" + folder + "/" + id + ".json"));
    EXPECT_TRUE(in.good()) << id;
    // Throws on a missing or malformed file, as at() does below for a missing key; either ends the
    // calling test with a failure.
    d.doc = nlohmann::json::parse(in);
    const auto& sheet = d.doc.at("sheet");
    const auto& frames = sheet.at("frames");
    const int w = sheet.at("sheetContentWidth"), h = sheet.at("sheetContentHeight");
    const Png png = readPng(kRes / ("image/" + folder + "/" + id + ".png"));
    // Frame rectangles are given in sheet pixels, so the size stated in the descriptor has to be
    // the image's real size.
    EXPECT_EQ(png.width, w) << id;
    EXPECT_EQ(png.height, h) << id;

    const auto& index = d.doc.at("frameIndex");
    EXPECT_EQ(index.size(), frames.size()) << id;
    // Turns the index around, from name to number into number to name: frame k gets its name in
    // slot k - 1.
    std::vector<std::string> names(frames.size());
    for (const auto& [name, i] : index.items()) {
        const int k = i.get<int>();
        EXPECT_TRUE(k >= 1 && k <= static_cast<int>(frames.size())) << id << " " << name;
        // The failure is already recorded above; skipping the entry keeps the write below inside
        // the vector.
        if (k < 1 || k > static_cast<int>(frames.size())) continue;
        // A slot already filled means two names share a frame. Together with the equal sizes
        // checked above, this ensures that no frame is left without a name.
        EXPECT_TRUE(names[k - 1].empty()) << id << ": two names for frame " << k;
        names[k - 1] = name;
    }
    for (size_t i = 0; i < frames.size(); ++i) {
        const auto& f = frames[i];
        for (const char* key :
             {"x", "y", "width", "height", "sourceX", "sourceY", "sourceWidth", "sourceHeight"})
            EXPECT_TRUE(f.at(key).is_number_integer()) << id << " frame " << i + 1 << " " << key;
        // The next four checks keep the trimmed rectangle inside the sheet, and its place inside
        // the untrimmed frame it was cut from.
        EXPECT_LE(f["x"].get<int>() + f["width"].get<int>(), w) << id;
        EXPECT_LE(f["y"].get<int>() + f["height"].get<int>(), h) << id;
        EXPECT_LE(f["sourceX"].get<int>() + f["width"].get<int>(), f["sourceWidth"].get<int>()) << id;
        EXPECT_LE(f["sourceY"].get<int>() + f["height"].get<int>(), f["sourceHeight"].get<int>()) << id;
        // The group is the part before the slash, so a name like "idle/3" gives "idle". Without a
        // slash, find returns npos and substr gives the whole name, which the next line reports.
        const std::string group = names[i].substr(0, names[i].find('/'));
        EXPECT_NE(group, names[i]) << id << ": frame name without a group";
        // A change of group opens a sequence with count 0, and the increment after the branch
        // counts its first frame too. Frames of groups idle, idle, fly give idle with start 1 and
        // count 2, then fly with start 3 and count 1.
        if (d.sequences.empty() || d.sequences.back().name != group) {
            d.sequences.push_back({group, static_cast<int>(i + 1), 0});
        } else {
            // Frames of one sequence must share the untrimmed size. Reading frame i - 1 is in
            // range because a sequence already exists here, so i is at least 1.
            EXPECT_EQ(f["sourceWidth"], frames[i - 1]["sourceWidth"]) << id << " " << group;
            EXPECT_EQ(f["sourceHeight"], frames[i - 1]["sourceHeight"]) << id << " " << group;
        }
        ++d.sequences.back().count;
    }
    // If the frames of an act are not adjacent, the loop above makes two sequences with the same
    // name, and the second insert fails.
    std::set<std::string> seen;
    for (const auto& s : d.sequences)
        EXPECT_TRUE(seen.insert(s.name).second) << id << ": " << s.name << " split";
    return d;
}

// The pointer refers into d.sequences, so it is valid while d lives and the vector is unchanged. A
// missing name gives nullptr, which callers rule out with ASSERT_NE or an earlier check before
// they use it.
const Sequence* find(const Descriptor& d, const std::string& name)
{
    for (const auto& s : d.sequences)
        if (s.name == name) return &s;
    return nullptr;
}

TEST(ArtInventory, UnitSheetsHoldTheActsOfTheirRolesWithIdleLast)
{
    // These units need the flying acts in addition to the five that all units have.
    const std::set<std::string> light = {"l1", "l2", "l3", "l4", "l5", "l6", "f1", "f2", "f5"};
    for (const char* id : {"l1", "l2", "l3", "l4", "l5", "l6", "h1", "h2", "h3", "h4", "h5", "h6", "f1", "f2",
                           "f5", "cyclope100", "boss1"}) {
        const Descriptor d = readDescriptor("sprites2", id);
        std::vector<std::string> need = {"idle", "moving", "shooting", "dying", "exploded"};
        if (light.count(id)) need.insert(need.end(), {"takeoff", "fly", "landing", "flydie"});
        if (std::string(id) == "cyclope100") need.insert(need.end(), {"fly", "landing", "special"});
        // Compares the second character of the id, so h1 to h4 need "landing" while h5 and h6 do
        // not.
        if (id[0] == 'h' && id[1] <= '4') need.push_back("landing");
        for (const auto& n : need) {
            const Sequence* s = find(d, n);
            // ASSERT stops the test here because the next line reads through the pointer.
            ASSERT_NE(s, nullptr) << id << " lacks " << n;
            EXPECT_GE(s->count, 6) << id << " " << n << " is too short to move";
        }
        // Calling back() on an empty vector is undefined, so this has to stop the test. The idle
        // check further down asks for 800 / 40 = 20 frames or more.
        ASSERT_FALSE(d.sequences.empty());
        EXPECT_EQ(d.sequences.back().name, "idle") << id;
        // 40 ms a frame: the idle act sets the computer's pace and lasts at least 0.8 s.
        EXPECT_GE(find(d, "idle")->count * 40, 800) << id;
    }
}

TEST(ArtInventory, PropAndEffectSheetsHoldEveryNameTheGameAsksFor)
{
    // Keyed by sheet id and filled before the checks, because the later ones compare names across
    // all four sheets.
    std::map<std::string, Descriptor> sheets;
    for (const char* id : {"stuff1", "stuff2", "stuff3", "stuff4"})
        sheets[id] = readDescriptor("sprites1", id);

    // stuff1 loops forever, so it holds only the endless props.
    std::set<std::string> s1;
    for (const auto& s : sheets["stuff1"].sequences) s1.insert(s.name);
    // Comparing whole sets fails on an additional sequence as well as on a missing one.
    EXPECT_EQ(s1, (std::set<std::string>{"oilpump", "hely1"}));

    const Descriptor& s3 = sheets["stuff3"];
    // Needed before the two sequences are indexed. Their places are fixed: ice_off takes frames 1
    // to 16 and ice_on 17 to 32, so nothing may be inserted before or between them.
    ASSERT_GE(s3.sequences.size(), 2u);
    EXPECT_EQ(s3.sequences[0].name, "ice_off");
    EXPECT_EQ(s3.sequences[0].start, 1);
    EXPECT_EQ(s3.sequences[0].count, 16);
    EXPECT_EQ(s3.sequences[1].name, "ice_on");
    EXPECT_EQ(s3.sequences[1].start, 17);
    EXPECT_EQ(s3.sequences[1].count, 16);
    EXPECT_EQ(s3.doc["sheet"]["sheetContentWidth"], 761);

    // The tinted hive bodies must be in stuff4, the sheet the battle tints per side.
    const Descriptor& s4 = sheets["stuff4"];
    // These two stop the test on a missing name, since the checks below follow the pointers
    // without testing them again.
    ASSERT_NE(find(s4, "spawn_body_1"), nullptr);
    ASSERT_NE(find(s4, "tesla_charge"), nullptr);
    EXPECT_EQ(find(s4, "spawn_body_1")->start, 1);
    EXPECT_GE(find(s4, "spawn_body_1")->count, 9);
    EXPECT_GE(find(s4, "tesla_charge")->count, 3);
    EXPECT_EQ(s4.doc["sheet"]["sheetContentWidth"], 397);

    // Maps a sequence name to the one sheet that holds it. A name found in two sheets is an error,
    // because a lookup by name alone would be ambiguous.
    std::map<std::string, std::string> owner;
    for (const auto& [id, d] : sheets)
        for (const auto& s : d.sequences) {
            // The message is built only when the check fails, so owner[s.name] does not insert an
            // empty entry beforehand.
            EXPECT_FALSE(owner.count(s.name)) << s.name << " in " << owner[s.name] << " and " << id;
            owner[s.name] = id;
        }
    for (const char* n : {"select_half", "select_off", "attack_over", "attack_off", "attack_sending",
                          "blast_red_1", "blast_red_2", "blast_red_3", "blast_blue_1", "blast_blue_2",
                          "blast_blue_3", "upgrade", "door1", "door2", "progress_cell", "sign_hotel_blick"}) {
        // Checked first because operator[] would quietly insert an empty owner for an unknown
        // name, and the next line would then pass.
        ASSERT_TRUE(owner.count(n)) << n;
        EXPECT_NE(owner[n], "stuff1") << n;
    }
    // The mission panel shows the brackets paused on frame 2.
    EXPECT_GE(find(sheets[owner["select_half"]], "select_half")->count, 2);
}

// The pixels of frame k (1-based) with its place in the untrimmed frame, for comparing frames.
std::string framePixels(cairo_surface_t* sheet, const nlohmann::json& f)
{
    // The rectangle is read straight from memory, so it must lie within the sheet; readDescriptor
    // checks that.
    const int x = f["x"], y = f["y"], w = f["width"], h = f["height"];
    const int stride = cairo_image_surface_get_stride(sheet);
    const unsigned char* data = cairo_image_surface_get_data(sheet);
    // The key starts with the offset and size, so the same pixels at another place in the
    // untrimmed frame count as a different frame. Movement that trimming would hide is thus still
    // seen.
    std::string key = std::to_string(f["sourceX"].get<int>()) + "," +
                      std::to_string(f["sourceY"].get<int>()) + "," + std::to_string(w) + "x" +
                      std::to_string(h) + ":";
    // Copies row by row because the rectangle is just part of the sheet and the stride may be
    // longer than a row's pixels. The step of 4 assumes a format with four bytes per pixel.
    for (int row = 0; row < h; ++row)
        key.append(reinterpret_cast<const char*>(data + (y + row) * stride + x * 4), w * 4);
    return key;
}

// Collects the pixel keys of a sequence in a set, so the size of the set is the number of frames
// that really differ.
TEST(ArtInventory, EverySequenceOfEverySheetMoves)
{
    const std::pair<const char*, std::vector<const char*>> sheets[] = {
        {"sprites1", {"stuff1", "stuff2", "stuff3", "stuff4"}},
        {"sprites2",
         {"l1", "l2", "l3", "l4", "l5", "l6", "h1", "h2", "h3", "h4", "h5", "h6", "f1", "f2", "f5",
          "cyclope100", "boss1"}}};
    for (const auto& [folder, ids] : sheets)
        for (const char* id : ids) {
            const Descriptor d = readDescriptor(folder, id);
            const auto& frames = d.doc["sheet"]["frames"];
            cairo_surface_t* img = cairo_image_surface_create_from_png(
                (kRes / ("image/" + std::string(folder) + "/" + id + ".png")).c_str());
            // A surface in an error state has no pixel data to read, so the test stops before
            // framePixels uses it.
            ASSERT_EQ(cairo_surface_status(img), CAIRO_STATUS_SUCCESS) << id;
            for (const auto& s : d.sequences) {
                // A single frame has nothing to be compared with.
                if (s.count < 2) continue;
                std::set<std::string> distinct;
                // Turns the 1-based start into an array index: ice_on starts at 17 and so reads
                // indexes 16 to 31.
                for (int k = 0; k < s.count; ++k) distinct.insert(framePixels(img, frames[s.start - 1 + k]));
                // Paused bodies step through every frame, so those must all differ; others must at
                // least change along the way.
                const bool stepped = s.name == "spawn_body_1" || s.name == "tesla_charge";
                // A stepped sequence of 9 frames needs 9 different ones. Another sequence needs
                // half, rounded down, so 20 frames pass with 10 different ones and may hold or
                // repeat a pose.
                if (stepped)
                    EXPECT_EQ(distinct.size(), static_cast<size_t>(s.count)) << id << " " << s.name;
                else
                    EXPECT_GE(distinct.size(), static_cast<size_t>(s.count) / 2) << id << " " << s.name;
            }
            cairo_surface_destroy(img);
        }
}

} // namespace
