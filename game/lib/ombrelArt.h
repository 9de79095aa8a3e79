#pragma once

// The art registry `game_art` (a member of the App): sprite sheets registered by id, their
// frames cut into sequences by frame-name groups, and sprites made by sheet id or sequence
// name, optionally from a tinted copy of the sheet image.
//
// Descriptors are JSON files beside the sheet images, image/<folder>/<id>.json:
//   {"sheet": {"frames": [{"x", "y", "width", "height", "sourceX", "sourceY",
//                          "sourceWidth", "sourceHeight"}, ...],
//              "sheetContentWidth": w, "sheetContentHeight": h},
//    "frameIndex": {"<group>/<frame>": <1-based index>, ...}}
//
//   add_decor(app, "stuff3", "sprites1", 1);
//   auto ice = addGfxByID(app, *layer, 100, 200, "ice_on");
//   auto unit = addGfxEx(app, *layer, x, y, "l2", 0.5, Tint{260, 1});
//   unit->setSequence("idle"); unit->play();

#include "engine/display/Group.h"
#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/media/Effects.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace game {

struct App;

// The descriptor's `sheet` record: the frame data of the sheet image.
struct sheet_info
{
    std::vector<engine::SheetFrame> frames; // frames[0] is frame 1
    int sheetContentWidth = 0;
    int sheetContentHeight = 0;
};

struct sheet_descriptor
{
    sheet_info sheet;
    std::map<std::string, int> frameIndex;

    const sheet_info& getSheet() const { return sheet; }
    std::optional<int> getFrameIndex(const std::string& name) const;
};

// Null with `error` set when the text is not a descriptor with every field in place.
std::optional<sheet_descriptor> parseSheetDescriptor(std::string_view json, std::string& error);
// The sequence name of a frame name: the part before the first "/" or "\" (leading
// separators skipped; a name without one is its own group).
std::string frameGroup(std::string_view frameName);

struct art_link
{
    engine::SequenceList sequences; // shared by every link of the sheet
    std::string sprite_id;
    std::string id;                                  // the sequence name
    std::shared_ptr<const engine::ImageSheet> image; // built on first use
};

struct Tint
{
    double hue = 0;
    double saturation = 1;
};

struct shader_request
{
    std::string utype; // "atlas" or "image"
    std::string id;    // sheet id, for "atlas"
    std::string path;  // image path, for "image"
    double hue = 0, saturation = 1;
};

struct GameArt
{
    std::map<std::string, std::shared_ptr<art_link>> links; // sheet id -> its last sequence's link
    std::map<std::string, std::shared_ptr<art_link>> byids; // sequence name -> link, last sheet wins
    std::map<std::string, sheet_info> infos;
    std::map<std::string, std::string> folders;
    // Tinted copy name -> the request that would make it.
    std::map<std::string, shader_request> missing_shaders;
    // Sheets whose image was found nowhere (logged once each).
    std::set<std::string> reportedMissing;
    // "sheet <id>" and "sequence <name>" asked for that no sheet holds (logged once each).
    std::set<std::string> reportedUnknown;
};

// "image/" + folder + "/" + id + ".png" of a registered sheet; "" for an unknown id.
std::string sheetImagePath(const GameArt& art, const std::string& sheetId);

// Registers a sheet; false (with a log line, nothing registered) when its descriptor is
// missing or broken.
bool add_decor(App& app, const std::string& sheetId, const std::string& folder, int loopCount);

// A playing sprite of the sheet's last sequence inserted at (x, y); null only for absent
// coordinates ("addgfx - out of bounds"). A sheet whose image is found nowhere gives a sprite
// that keeps the timing and draws nothing; an unknown sheet id a stand-in sprite that draws
// nothing and never plays (one log line per id).
std::shared_ptr<engine::Sprite> addGfxEx(App& app, engine::Group& group, std::optional<double> x,
                                         std::optional<double> y, const std::string& sheetId,
                                         double scale = 1, std::optional<Tint> tint = std::nullopt);
// The same, switched to the named sequence and playing; an unknown name gives the stand-in.
std::shared_ptr<engine::Sprite> addGfxByID(App& app, engine::Group& group, std::optional<double> x,
                                           std::optional<double> y, const std::string& sequence,
                                           double scale = 1, std::optional<Tint> tint = std::nullopt);
// The sheet that draws a unit type: its own when registered, else a registered one of its class
// (the cyclope types the cyclope100 sheet, heavy h1, epic boss1, any other l1).
std::string unitBodySheet(const GameArt& art, const std::string& type, const std::string& itype);
// A unit type's body outside the battle (demonstration panel, parade): the playing sprite of
// unitBodySheet, tinted when given, at the type's unit_offsets in the group.
std::shared_ptr<engine::Sprite> addUnitBody(App& app, engine::Group& group, const std::string& utype,
                                            std::optional<Tint> tint);
// The tinted image (made first when `create`), else the untinted resource image, at the
// group's origin; null when neither exists.
std::shared_ptr<engine::Image> newShaderImage(App& app, engine::Group& group, const std::string& path,
                                              double hue, double saturation, bool create);

// The custom colour effect: hue, then saturate, then brightness, addressed as
// "filter.custom.ombrelMulti" once registered (parameters "hue.angle",
// "saturate.intensity", "brightness.intensity").
engine::CompositeEffectDefinition ombrelShaderMulti();
bool registerOmbrelMulti();

} // namespace game
