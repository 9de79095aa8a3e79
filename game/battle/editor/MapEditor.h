#pragma once

// The map editor: the battle screen in editor mode, with the rules of play off and an editor bar
// in the HUD. The bar holds the palette (dragged onto the world), the zoom, the domain buttons,
// the map list, "save" and "folder"; gestures on the world link, move and delete nodes and draw
// rooms, lights, bridges and starting squads while keys are held.
//
//   installEditorHooks(battle);                  // construction (makeEditor, markEditorDomain)
//   editorTouch(battle, event);                  // the world's touch handler, before the game's
//   editorKey(battle, event);                    // the key listener, after its bookkeeping
//   editorAddObj(battle, x, y, "hive");          // what a palette ball dropped at (x, y) makes
//   editorLoadMap(battle, 12);                   // the map list's button 12
//
// Everything edited lives in the battle's own lists and its document; nothing is written until
// "save".

#include "engine/display/Geometry.h"
#include "engine/display/Group.h"
#include "game/shell/gui/GuiButton.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class PixelImage;
class Text;
struct KeyEvent;
struct TouchEvent;
} // namespace engine

namespace game {

class screenGame;
struct App;
struct BattleNode;
struct MapProp;
struct map_obj;

// The zoom's bounds: below 0.1 the world is too small to use, above 4 a node fills the screen.
inline constexpr double kEditorZoomMin = 0.1, kEditorZoomMax = 4;
// Map numbers run from 1 to this; the loader finds no map above it.
inline constexpr int kMapNumberMax = 100;

// The editor's handle on one stuff record, on top of the world layer: a yellow dot with the kind
// written under it. Moving or sizing the marker moves or sizes the record and its prop.
class StuffMarker : public engine::Group
{
public:
    std::string mtype = "stuff";
    std::shared_ptr<MapProp> obj;
    // The record's scale times 10; each step of the keys changes it by 1.
    double scale = 10;
    // The lane line of a plane, cloud or train.
    std::shared_ptr<engine::DisplayObject> guide;
};

struct MapEditor
{
    enum class Mode
    {
        none,
        connecting,
        moving,
        walling,
        lighting,
        bridging,
        platform_small,
        platform_big,
        platform_stairs,
    };

    // The bar in the HUD; shown only when the battle was built in editor mode.
    std::shared_ptr<engine::Group> mc;
    std::shared_ptr<engine::DisplayObject> domain_sel;
    std::map<std::string, std::shared_ptr<engine::DisplayObject>> domain_mc;
    // The palette ball being dragged.
    std::shared_ptr<engine::DisplayObject> touchTar;
    // The preview of the gesture in progress, in the markers layer.
    std::shared_ptr<engine::Group> connectingLine;

    std::shared_ptr<engine::Group> messageText, statusText, countsText, zoomLabel;
    std::string message = "x";
    // The map list: the numbers it offers and their circles in that order, then the circle of
    // "new".
    std::vector<int> mapNumbers;
    std::vector<std::shared_ptr<engine::DisplayObject>> mapButtons;
    // The bar's tap buttons (also in the battle's list), so a tap on them starts no world gesture.
    ButtonList buttons;

    // The gesture: its mode and subject.
    Mode mode = Mode::none;
    std::weak_ptr<BattleNode> start;
    std::vector<std::weak_ptr<BattleNode>> outline; // walling: the room so far; bridging: the ends
    std::weak_ptr<BattleNode> controller;           // bridging: the controlling hive
    std::shared_ptr<StuffMarker> marker;            // moving: the prop marker
    // The touch in progress began on something of the editor's.
    bool touching = false;
    // The title being typed into the status line; none while the title is not being edited.
    std::optional<std::string> typedTitle;
    std::string titleEndKey; // the key that ended the typing, until it is let go
    // Something changed since the map was loaded or saved; a switch to another map is then asked
    // for twice: the map (-1 for "new") and the time of the first tap.
    bool unsaved = false;
    int switchAsked = -2;
    double switchAskedAt = 0;

    // Opens a folder in the system's file browser, false when it could not; tests replace it.
    std::function<bool(const std::filesystem::path&)> openFolder;
};

void installEditorHooks(screenGame& battle);

// Sets the message line.
void editorMessage(screenGame& battle, const std::string& text);
// Puts the status and counts lines from the battle's last redraw on the bar.
void refreshEditorBar(screenGame& battle);
// A tap on the zoom's "-" (false) or "+" (true).
void editorZoom(screenGame& battle, bool in);
// The label under the zoom control, e.g. "zoom\n90%".
std::string editorZoomLabel(double gameScale);

// The map's title: a tap on the status line starts typing, Enter (or a touch elsewhere) keeps
// it, Escape leaves the title as it was. While typing, every key goes to the title.
void editorEditTitle(screenGame& battle);
void editorEndTitle(screenGame& battle, bool keep);
bool editorTitleKey(screenGame& battle, const engine::KeyEvent& event);
// The title as the bar shows it (a campaign map's text key in the current language).
std::string editorTitleOf(const screenGame& battle);

// The name the bar gives a unit type: its commander's name, else the type's id.
std::string editorUnitName(const screenGame& battle, const std::string& type);

// World gestures and keys; true when the editor took the touch.
bool editorTouch(screenGame& battle, const engine::TouchEvent& event);
void editorKey(screenGame& battle, const engine::KeyEvent& event);

// Edits (world units).
void editorAddObj(screenGame& battle, double x, double y, const std::string& kind);
void editorAddBridge(screenGame& battle, BattleNode& hive, BattleNode& a, BattleNode& b);
void editorAddLight(screenGame& battle, BattleNode& a, BattleNode& b);
void editorAddRoom(screenGame& battle, const std::vector<BattleNode*>& corners);
void editorRemoveNode(screenGame& battle, BattleNode& node);
// A starting squad of the side's light type on the node; false when the side has none.
bool editorAddStartingSquad(screenGame& battle, BattleNode& node, int side);
// A platform ("small", "big" or "stairs") between two nodes joins the document; every redraw of
// the connections draws the document's platforms again.
void editorAddPlatform(screenGame& battle, BattleNode& a, BattleNode& b, const std::string& kind);
void drawEditorPlatforms(screenGame& battle);

// Prop markers: made for every stuff record the editor's battle shows; the nearest within r of a
// world point (ties: the earlier); the record and prop follow the marker; a marker's removal
// takes its record and prop with it.
void addStuffMarker(screenGame& battle, const std::shared_ptr<MapProp>& record);
StuffMarker* getNearestStuff(const screenGame& battle, double x, double y, double r);
void refreshStuffMarker(screenGame& battle, StuffMarker& marker);
void removeStuffByEditorPoint(screenGame& battle, StuffMarker& marker);

// Within this many milliseconds a second tap on the same map switches despite unsaved changes.
inline constexpr double kSwitchConfirmMs = 4000;

// Maps: the list's map i, its "new" entry, "save", "folder". "new" opens an empty map in the
// first number above the shipped maps that the documents folder holds no map of.
bool editorLoadMap(screenGame& battle, int i);
std::optional<int> firstFreeMapNumber(const App& app);
bool editorNewMap(screenGame& battle);
bool editorSave(screenGame& battle);
void editorOpenFolder(screenGame& battle);
// Builds the map list again (a map of the designer's own saved for the first time joins it).
void refreshMapList(screenGame& battle);
// The map's plain ground under the world, for a map the editor paints (after its domain changed).
void editorShowGround(screenGame& battle);

// The pictures of the maps a designer makes, those the resources hold no picture for: the
// domain's plain ground while the map is built, and on every save both pictures painted from the
// document as the shipped maps' are (ground, roads, bridge gaps, room floors, scenery), written
// to the documents folder where the battle and the domain screen find them.
struct PaintedMap
{
    std::shared_ptr<engine::PixelImage> background, front;
};
// The N of "map<N>" (up to three digits), 0 for any other name.
int mapNumberOf(const std::string& map_name);
bool editorPaintsMap(const App& app, const std::string& map_name);
std::shared_ptr<engine::PixelImage> paintGround(const std::string& map_name, const map_obj& doc);
std::optional<PaintedMap> paintMapPictures(App& app, const std::string& map_name, const map_obj& doc);

} // namespace game
