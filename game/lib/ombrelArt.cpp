/*
 * Registers sprite sheets from JSON descriptors and builds sprites and images from them. add_decor
 * parses a descriptor, cuts its named frames into sequences and stores the links in app.game_art,
 * so it has to run before a sheet can be drawn. addGfxByID finds the sheet of a sequence and hands
 * over to addGfxEx, which loads the image on demand and applies a tint; addUnitBody picks a sheet
 * and calls addGfxEx too. Missing art gives an empty sprite, and a missing tinted copy is noted in
 * missing_shaders while the untinted art is used.
 */
#include "game/lib/ombrelArt.h"

#include "engine/Log.h"
#include "engine/files/AtomicFile.h"
#include "engine/files/Json.h"
#include "game/lib/NumberText.h"
#include "game/lib/TintNames.h"
#include "game/shell/App.h"
#include "game/shell/TintCache.h"

#include <nlohmann/json.hpp>

namespace game {

namespace fs = std::filesystem;
using nlohmann::json;

// The number stays 1-based as in the descriptor; a name the sheet does not list gives none.
std::optional<int> sheet_descriptor::getFrameIndex(const std::string& name) const
{
    auto it = frameIndex.find(name);
    if (it == frameIndex.end()) return std::nullopt;
    return it->second;
}

namespace {

// Accepts only JSON integers from -16777216 to 16777216, so 12.0 or "12" fails and the narrowing
// to int cannot overflow. On failure `out` keeps its value.
bool readInt(const json& object, const char* field, int& out)
{
    auto it = object.find(field);
    if (it == object.end() || !it->is_number_integer()) return false;
    const auto value = it->get<long long>();
    if (value < -(1 << 24) || value > (1 << 24)) return false;
    out = static_cast<int>(value);
    return true;
}

} // namespace

std::optional<sheet_descriptor> parseSheetDescriptor(std::string_view text, std::string& error)
{
    std::string why;
    // A failed parse becomes a JSON null, so the one object test below catches both bad syntax and
    // a valid document of another type; `why` tells them apart.
    const json doc = engine::parseJson(text, &why).value_or(nullptr);
    if (!doc.is_object()) {
        error = why.empty() ? "not a JSON object" : why;
        return std::nullopt;
    }
    sheet_descriptor d;
    const auto sheet = doc.find("sheet");
    if (sheet == doc.end() || !sheet->is_object() || !sheet->contains("frames") ||
        !(*sheet)["frames"].is_array()) {
        error = "no sheet.frames list";
        return std::nullopt;
    }
    if (!readInt(*sheet, "sheetContentWidth", d.sheet.sheetContentWidth) ||
        !readInt(*sheet, "sheetContentHeight", d.sheet.sheetContentHeight)) {
        error = "no sheet size";
        return std::nullopt;
    }
    for (const json& f : (*sheet)["frames"]) {
        engine::SheetFrame frame;
        if (!f.is_object() || !readInt(f, "x", frame.x) || !readInt(f, "y", frame.y) ||
            !readInt(f, "width", frame.width) || !readInt(f, "height", frame.height) ||
            !readInt(f, "sourceX", frame.sourceX) || !readInt(f, "sourceY", frame.sourceY) ||
            !readInt(f, "sourceWidth", frame.sourceWidth) ||
            !readInt(f, "sourceHeight", frame.sourceHeight)) {
            // Frames are pushed only once complete, so the size plus 1 is the 1-based number of
            // the failing frame.
            error = "frame " + std::to_string(d.sheet.frames.size() + 1) + " lacks a whole-number field";
            return std::nullopt;
        }
        d.sheet.frames.push_back(frame);
    }
    const auto index = doc.find("frameIndex");
    if (index == doc.end() || !index->is_object()) {
        error = "no frameIndex";
        return std::nullopt;
    }
    for (const auto& [name, value] : index->items()) {
        // This range check is what lets add_decor use index - 1 as a vector position without
        // testing it again.
        if (!value.is_number_integer() || value.get<long long>() < 1 ||
            value.get<long long>() > static_cast<long long>(d.sheet.frames.size())) {
            error = "frameIndex of " + name + " is not a frame";
            return std::nullopt;
        }
        d.frameIndex[name] = value.get<int>();
    }
    return d;
}

// "idle/0001" and "/idle/0001" both give "idle", "idle" gives itself, and an empty name or one
// made only of separators gives an empty string.
std::string frameGroup(std::string_view name)
{
    const auto isSeparator = [](char c) { return c == '/' || c == '\\'; };
    std::size_t from = 0;
    while (from < name.size() && isSeparator(name[from])) ++from;
    std::size_t to = from;
    while (to < name.size() && !isSeparator(name[to])) ++to;
    return std::string(name.substr(from, to - from));
}

std::string sheetImagePath(const GameArt& art, const std::string& sheetId)
{
    auto it = art.folders.find(sheetId);
    if (it == art.folders.end()) return {};
    return "image/" + it->second + "/" + sheetId + ".png";
}

bool add_decor(App& app, const std::string& sheetId, const std::string& folder, int loopCount)
{
    const std::string file = "image/" + folder + "/" + sheetId + ".json";
    const auto text = engine::readWholeFile(app.resourcesDir / file);
    std::string error = "missing";
    std::optional<sheet_descriptor> d;
    if (text) d = parseSheetDescriptor(*text, error);
    if (!d) {
        engine::log("add_decor: sheet " + sheetId + " skipped, descriptor " + file + ": " + error);
        return false;
    }
    // The registry is touched only from here on, after the descriptor has parsed, so a broken one
    // leaves an earlier registration of the same id intact.
    GameArt& art = app.game_art;
    art.infos[sheetId] = d->sheet;
    art.folders[sheetId] = folder;

    // Inverts the name-to-index map into frame order. A frame without a name keeps an empty string
    // and so falls into the group with the empty name; if two names share a frame, the later one
    // in map order wins.
    std::vector<std::string> names(d->sheet.frames.size());
    for (const auto& [name, index] : d->frameIndex) names[static_cast<std::size_t>(index - 1)] = name;

    // Neighbouring frames of one group form a sequence: idle/1, idle/2, fly/1 become idle with
    // start 1 and count 2, then fly with start 3 and count 1. A group that comes back after
    // another one starts a second sequence of the same name.
    auto sequences = std::make_shared<std::vector<engine::SpriteSequence>>();
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string group = frameGroup(names[i]);
        if (!sequences->empty() && sequences->back().name == group &&
            sequences->back().start + sequences->back().count == static_cast<int>(i + 1)) {
            ++sequences->back().count;
            continue;
        }
        // These three movement groups ignore the caller's loopCount and get 0, which stands for
        // endless looping.
        const bool endless = group == "moving" || group == "fly" || group == "strafe";
        sequences->push_back({group, static_cast<int>(i + 1), 1, 0, endless ? 0 : loopCount});
    }
    // The time depends on the final count, so it is filled in after the grouping: 40 per frame,
    // 200 for five frames.
    for (engine::SpriteSequence& s : *sequences) s.time = 40.0 * s.count;

    engine::SequenceList shared = sequences;
    for (const engine::SpriteSequence& s : *sequences) {
        auto link = std::make_shared<art_link>();
        link->sequences = shared;
        link->sprite_id = sheetId;
        link->id = s.name;
        art.links[sheetId] = link;
        art.byids[s.name] = link;
    }
    return true;
}

namespace {

// The link's image sheet, built from the resource file on first use.
std::shared_ptr<const engine::ImageSheet> sheetOf(App& app, art_link& link)
{
    if (!link.image) {
        if (auto pixels =
                app.imageFiles.load(app.resourcesDir / sheetImagePath(app.game_art, link.sprite_id)))
            link.image =
                std::make_shared<engine::ImageSheet>(pixels, app.game_art.infos[link.sprite_id].frames);
    }
    return link.image;
}

// Callers dereference x and y only after this has returned false.
bool outOfBounds(std::optional<double> x, std::optional<double> y, const std::string& id)
{
    if (x && y) return false;
    engine::log("addgfx - out of bounds " + (x ? formatNumber(*x) : "nil") + " " +
                (y ? formatNumber(*y) : "nil") + " " + id);
    return true;
}

// What a request for art that no sheet holds gets: a sprite in its place that shows nothing and
// never plays, so rules waiting for the end of its animation go on at once.
std::shared_ptr<engine::Sprite> standIn(App& app, engine::Group& group, double x, double y, double scale,
                                        const std::string& what)
{
    // insert reports whether the entry is new, which limits the log to one line per missing name.
    if (app.game_art.reportedUnknown.insert(what).second) engine::log("addgfx - no " + what);
    auto sprite = group.add<engine::Sprite>(nullptr, nullptr);
    sprite->xScale = sprite->yScale = scale;
    sprite->x = x;
    sprite->y = y;
    return sprite;
}

} // namespace

std::shared_ptr<engine::Sprite> addGfxEx(App& app, engine::Group& group, std::optional<double> x,
                                         std::optional<double> y, const std::string& sheetId, double scale,
                                         std::optional<Tint> tint)
{
    if (outOfBounds(x, y, sheetId)) return nullptr;
    GameArt& art = app.game_art;
    auto it = art.links.find(sheetId);
    if (it == art.links.end()) return standIn(app, group, *x, *y, scale, "sheet " + sheetId);
    art_link& link = *it->second;
    std::shared_ptr<const engine::ImageSheet> sheet = sheetOf(app, link);
    if (!sheet) {
        if (art.reportedMissing.insert(sheetId).second)
            engine::log("addgfx - no image for sheet " + sheetId + ", drawn empty");
        // A sheet without pixels still has its frames, so sequences and their timing work although
        // nothing is drawn.
        sheet = std::make_shared<engine::ImageSheet>(nullptr, art.infos[sheetId].frames);
    }
    if (tint) {
        const std::string name = tintedSheetName(sheetId, tint->hue, tint->saturation);
        if (auto pixels = loadTintCopy(app, name)) {
            // The tinted pixels go into a separate sheet with the same frames. The link's cached
            // sheet stays untinted for other sprites.
            sheet = std::make_shared<engine::ImageSheet>(pixels, sheet->frames());
        } else {
            engine::log("MISSING:" + name);
            // The sprite goes on with the untinted sheet. The request is keyed by the copy's name,
            // so repeated misses keep a single entry.
            art.missing_shaders[name] = {"atlas", sheetId, "", tint->hue, tint->saturation};
        }
    }
    auto sprite = std::make_shared<engine::Sprite>(sheet, link.sequences);
    sprite->xScale = sprite->yScale = scale;
    sprite->setSequence(link.id);
    sprite->play();
    sprite->x = *x;
    sprite->y = *y;
    group.insert(sprite);
    app.sprites.track(sprite);
    return sprite;
}

std::shared_ptr<engine::Sprite> addGfxByID(App& app, engine::Group& group, std::optional<double> x,
                                           std::optional<double> y, const std::string& sequence, double scale,
                                           std::optional<Tint> tint)
{
    if (outOfBounds(x, y, sequence)) return nullptr;
    auto it = app.game_art.byids.find(sequence);
    if (it == app.game_art.byids.end()) return standIn(app, group, *x, *y, scale, "sequence " + sequence);
    auto sprite = addGfxEx(app, group, x, y, it->second->sprite_id, scale, tint);
    if (!sprite) return nullptr;
    // addGfxEx has already started the sheet's last sequence, so the wanted one is selected and
    // started here.
    sprite->setSequence(sequence);
    sprite->play();
    return sprite;
}

// The order of the tests matters: a registered sheet beats the class, and the name prefix beats
// itype, so an unregistered "cyclope50" of class heavy still gets cyclope100.
std::string unitBodySheet(const GameArt& art, const std::string& type, const std::string& itype)
{
    if (art.links.count(type)) return type;
    if (type.rfind("cyclope", 0) == 0) return "cyclope100";
    if (itype == "heavy") return "h1";
    if (itype == "epic") return "boss1";
    return "l1";
}

std::shared_ptr<engine::Sprite> addUnitBody(App& app, engine::Group& group, const std::string& utype,
                                            std::optional<Tint> tint)
{
    const UnitStats* stats = findUnitStats(app.rules, utype);
    // Both coordinates are given, so addGfxEx does not return null and body can be used unchecked
    // below. A type without stats passes an empty class, which leads to l1 unless its name decides
    // first.
    auto body =
        addGfxEx(app, group, 0, 0, unitBodySheet(app.game_art, utype, stats ? stats->itype : ""), 1, tint);
    if (auto it = app.rules.unit_offsets.find(utype); it != app.rules.unit_offsets.end()) {
        body->x = it->second.x;
        body->y = it->second.y;
    }
    return body;
}

std::shared_ptr<engine::Image> newShaderImage(App& app, engine::Group& group, const std::string& path,
                                              double hue, double saturation, bool create)
{
    // Creation has to precede the lookup below, or a copy made just now would not be found by this
    // call.
    if (create) createImageShader(app, path, hue, saturation);
    const std::string name = tintedImageName(path, hue, saturation);
    std::shared_ptr<const engine::PixelImage> pixels = loadTintCopy(app, name);
    if (!pixels) {
        pixels = app.imageFiles.load(app.resourcesDir / path);
        // Recorded before the resource image is checked, so the request is noted even when the
        // function returns null.
        app.game_art.missing_shaders[name] = {"image", "", path, hue, saturation};
    }
    if (!pixels) return nullptr;
    return group.add<engine::Image>(pixels);
}

// Each node names itself, its filter and its input: paint1 feeds hue, hue feeds saturate, saturate
// feeds brightness, and the last string picks brightness as the output. Renaming a node means
// changing the input of the next one as well.
engine::CompositeEffectDefinition ombrelShaderMulti()
{
    return {"filter",
            "ombrelMulti",
            "glsl",
            {{"hue", "filter.hue", "paint1"},
             {"saturate", "filter.saturate", "hue"},
             {"brightness", "filter.brightness", "saturate"}},
            "brightness"};
}

bool registerOmbrelMulti()
{
    return engine::registerCompositeEffect(ombrelShaderMulti());
}

} // namespace game
