#pragma once

// The battle screen: the battle's player records, the world layer with its sub-layers, the HUD,
// the path graph, the node list and every battle operation.
//
//   auto battle = screenGame::create(app, runtime, &params);   // params may be null
//   runtime.stage().insert(0, battle);                         // the switcher's business
//   ... frames run the loading queue, then the battle ...
//   battle->removeAll();                                       // the switcher's teardown
//
// The world is 2048 x 1024 world units; the world layer `gamemc` is scaled by the App's
// `gameScale`. Nodes keep their simulation state in plain fields (BattleNode); their groups in
// the nodes layer are drawn from those fields.

#include "engine/Random.h"
#include "engine/display/Geometry.h"
#include "engine/display/Group.h"
#include "engine/runtime/ListenerList.h"
#include "game/battle/BattleHooks.h"
#include "game/battle/editor/MapEditor.h"
#include "game/battle/gfx/gfxGroup.h"
#include "game/battle/hud/BattleHud.h"
#include "game/battle/map/MapDocument.h"
#include "game/battle/path/CPathFindGraf.h"
#include "game/battle/play/BattleCommands.h"
#include "game/battle/play/BattleInput.h"
#include "game/battle/props/BattleScenery.h"
#include "game/battle/spells/BattleSpells.h"
#include "game/battle/world/BattleNode.h"
#include "game/battle/world/BattleStats.h"
#include "game/battle/world/GamePlayers.h"
#include "game/shell/gui/GuiButton.h"

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class Runtime;
}

namespace game {

struct App;
class EndOverlay;
struct GidStats;
struct Hive;
struct Squad;
struct DamageSource;

// What a navigation function hands to the battle; every field may be absent.
struct GameParams
{
    std::optional<std::string> map_name; // default "map37"
    std::optional<int> player_gid;       // default 1
    std::optional<bool> multiplayer;
    std::optional<std::uint64_t> seed; // the battle's random seed; default drawn from the App's source
};

struct BattleRoom
{
    MapRoom record;
    std::shared_ptr<engine::DisplayObject> mc; // its polygon, remade by every redraw
    std::vector<std::string> tags;             // its light tags, remade with the polygon
};

class screenGame : public engine::Group
{
public:
    static constexpr double kWorldWidth = 2048, kWorldHeight = 1024;

    // Builds the screen and starts its loading queue. `editor`: the editor build option.
    static std::shared_ptr<screenGame> create(App& app, engine::Runtime& runtime, const GameParams* params,
                                              bool editor = false);

    // Screen fields.
    std::string name = "game";
    bool ai = true;
    // Opened by the lobby: sends are exchanged with the other players and no side is the computer.
    bool multiplayer = false;
    bool ai_retard = false;
    std::optional<double> ai_skills_level;
    int player_gid = 1;
    bool pause = false;
    bool dead = false;
    bool editor = false;
    std::map<std::string, bool> keys;
    // Touch state, mouse fields and the road preview (game/battle/play/BattleInput.h).
    BattleInput input;
    // The spell bar and this battle's spell values (game/battle/spells/BattleSpells.h).
    BattleSpells spells;
    // Option buttons, pause screen, radio and timed events (game/battle/hud/BattleHud.h).
    BattleHud hud;
    // The editor bar and the gesture in progress (game/battle/editor/MapEditor.h).
    MapEditor map_editor;
    // Props, movers and the map's scripted event (game/battle/props/BattleScenery.h).
    BattleScenery scenery;
    // The battle's own random source, for every draw that changes the battle, so every copy of
    // one battle draws alike; purely cosmetic draws stay on the App's source.
    std::uint64_t seed = 0;
    engine::Random random;
    // Frames and unpaused milliseconds the frame loop has run.
    long long battleFrames = 0;
    double battleMs = 0;
    // Every input that changes the battle, applied and pending (game/battle/play/BattleCommands.h).
    BattleCommands commands;
    // The display count of the debug option: its HUD text and the greatest count seen.
    std::shared_ptr<engine::Group> debugChildrenText;
    int debugChildrenMax = 0;
    ButtonList buttons;
    std::shared_ptr<engine::Group> gamemc, facemc;
    std::shared_ptr<gfxGroup> gfxmc;
    std::shared_ptr<engine::Group> squadsico, populationico, hivesico;
    std::shared_ptr<engine::Group> squadstxt, populationtxt, hivestxt; // outlined texts

    // World sub-layers, bottom to top.
    std::shared_ptr<engine::DisplayObject> background, front;
    std::shared_ptr<engine::Group> propsLayer, rainLayer, overlayLayer, fogLayer, markersLayer;
    std::shared_ptr<gfxGroup> gfxLower;
    std::shared_ptr<engine::Group> nodesLayer, previewLayer, squadsLayer, ambientLayer;

    GamePlayers game_players;
    BattleHooks hooks;
    CPathFindGraf pathGraf;
    std::string map_name;
    map_obj doc;
    // The battle's lists; nodes in creation order.
    std::vector<std::shared_ptr<BattleNode>> nodes;
    std::unordered_map<std::string, std::shared_ptr<BattleNode>> nodeMap;
    std::vector<BattleRoom> rooms;
    // The stuff records, shared with the props made for them (the editor moves and sizes both).
    std::vector<std::shared_ptr<MapProp>> stuff;
    // Hives can be upgraded only when the player had won 4 maps when the battle opened.
    bool upgradesAllowed = false;
    // The editor bar's lines: "<tag> / <map>" and the counts of the last redraw.
    std::string editorStatus, editorCounts;

    App& app() { return app_; }
    const App& app() const { return app_; }
    engine::Runtime& runtime() { return runtime_; }

    double getSkill(int side, const std::string& skill) const;
    // The `gid_stats` row that colours the side's hives and squads: its `cid`'s row when its
    // record has one, else its own (the neutral row for a side outside the table).
    const GidStats& colourRow(int side) const;
    // The colour the side's hives and squads show (sideColour of its colour row): HUD marks,
    // sparks and the end chart take it, so a side reads as one colour.
    engine::Color sideColourOf(int side) const;
    // The next id no node has, counting on from the last one returned.
    std::string getFreeId();
    // Empties the rain, overlay, fog and effect layers, restacks the sub-layers, unregisters every
    // node from the path graph and removes dead squads from their layer.
    void clearGameStage();
    // Teardown: squads and movers, the top effect layer, every listener of the screen.
    void removeAll();
    // Runtime listeners the screen (or an installed hook) adds; removeAll removes them.
    void trackListener(engine::ListenerId id) { listeners_.push_back(id); }

    // Map document.
    void loadMapObj();
    void loadMapData();
    bool saveMap();
    // The document as saveMap writes it (drops bridge links from the live lists first).
    map_obj buildMapDocument();

    // Keeps the record in the stuff list and makes its prop.
    void addStuff(const MapProp& record);

    // Nodes, roads and bridges.
    BattleNode* node(const std::string& id) const;
    BattleNode& addNode(double x, double y, const std::string& id,
                        std::shared_ptr<BattleNode> made = nullptr);
    BattleNode& addPoint(double x, double y, const std::string& id, bool door);
    Hive& addHive(double x, double y, const std::string& id, const std::optional<std::string>& htype,
                  const std::vector<BridgePair>& bridges);
    BattleNode& addMagnet(double x, double y, const std::string& id);
    // Toggles the door when no value is given.
    void addDoor(BattleNode& point, std::optional<bool> value = std::nullopt);
    void setDoor(BattleNode& point, bool open);
    void setGid(BattleNode& magnet, int side);
    bool isPointsConnected(const BattleNode& a, const BattleNode& b) const;
    bool gotConnection(const BattleNode& a, const BattleNode& b) const { return isPointsConnected(a, b); }
    void addConnection(BattleNode& a, BattleNode& b);
    void removeConnection(BattleNode& a, BattleNode& b);
    void redrawConnections();
    // Links or unlinks the hive's bridges after its owner changed (the capture calls it).
    void updateBridges(BattleNode& hive);
    // Takes the pair out of the hive's bridges, unlinking it first when it is linked.
    void dropBridge(BattleNode& hive, const BridgePair& pair);

    // Hives (game/battle/hives/).
    // One number per side 0..8: the live squads the side may have.
    std::array<int, kBattleSides> limits{};
    BattleStats stats;
    // The end overlay, made when the battle ends (game/battle/end/).
    std::shared_ptr<EndOverlay> end_mc;
    // The node as a hive; null for other nodes.
    static Hive* asHive(BattleNode* node);
    bool shootTesla(Hive& hive, double dx, double dy, double r);
    // Live squads of the side and the sum of their amounts.
    std::pair<int, double> countUnitsByGid(int side) const;
    bool checkLimit(int side) const;
    void updateLimits();
    // The HUD texts: squads "<live>/<limit>", the total amount rounded down, the hives. Once the
    // battle runs, a frame listener after the frame loop's refreshes them every frame, so every
    // change of the squads (made, filled, hurt, paid, merged, dead) shows within its frame.
    void refreshHudCounters();
    void add_super_lighting_trace(engine::Point from, engine::Point to);
    void add_laser_trace(engine::Point from, engine::Point to);
    // Hive queries. Side filter (g, same): an item passes when (its gid == g) == same. Squared
    // distances compared strictly; the first in node-list order wins ties.
    struct Nearest
    {
        Hive* hive = nullptr;
        double d2 = 0;
    };
    Nearest getNearestHive(double x, double y, int g, bool same, double r) const;
    Hive* getNearestHiveRect(double x, double y, int g, bool same) const;
    Hive* getNearestReachableHive(const BattleNode& from, int g, bool same);
    Hive* getNearestRestrictedHive(const std::vector<std::string>& ids, const BattleNode& from, int g,
                                   bool same);
    Hive* getNearestReachableAirHive(const BattleNode& from, int g, bool same, double r);
    std::vector<Hive*> getHivesByGid(int g) const;

    // Squads (game/battle/squads/). The squad list, in creation order.
    std::vector<std::shared_ptr<Squad>> units;
    // A squad made on the node for the side; a type drawn at random when absent, the node's
    // `nanoadd` (else 10) when no amount is given.
    Squad& addUnit(const std::shared_ptr<BattleNode>& node, const std::optional<std::string>& utype,
                   std::optional<double> nano, int gid);
    // The node list's shared handle of a node (for addUnit); null when it is not listed.
    std::shared_ptr<BattleNode> nodePtr(const BattleNode& node) const;
    void addMiniTxt(double x, double y, const std::string& text);
    Squad* addGhost(double x, double y, const std::optional<std::string>& utype, int gid, bool same,
                    const Squad* source);
    void unitAct(Squad& squad, double dt);
    // While alive, the squad steps of a pass share one compact copy of what their pair scans read
    // (position, side, amount, type, act), kept current as the steps change it; without one each
    // step copies the list anew. No squad may leave the list while one is alive.
    class UnitScan
    {
    public:
        explicit UnitScan(screenGame& battle);
        ~UnitScan();
        UnitScan(const UnitScan&) = delete;
        UnitScan& operator=(const UnitScan&) = delete;

    private:
        screenGame& battle_;
    };
    // The frame loop's squad pass holds a UnitScan (off: each step copies the list, for comparisons).
    bool shareUnitScan = true;
    // Squad queries (dead squads left out unless said).
    Squad* getUnitByID(const std::string& id) const;
    std::vector<Squad*> getUnitsByTar(const BattleNode* node) const;
    std::vector<Squad*> getUnitsByHive(const BattleNode* node) const;
    struct NearestUnit
    {
        Squad* squad = nullptr;
        double d2 = 0;
    };
    NearestUnit getNearestUnit(double x, double y, double r, int g, bool same) const;
    std::vector<Squad*> getNearestUnitsInRange(double x, double y, int g, bool same, double r2,
                                               std::optional<std::size_t> max = std::nullopt) const;
    std::vector<Hive*> getNearestHivesInRange(double x, double y, int g, bool same, double r2,
                                              std::optional<std::size_t> max = std::nullopt) const;
    struct NearestPoint
    {
        BattleNode* node = nullptr;
        double d2 = 0;
    };
    NearestPoint getNearestPoint(double x, double y, double r) const;
    // Owned hives passing the filter within r, then the squads passing it.
    std::pair<std::vector<Hive*>, std::vector<Squad*>> getNearestItems(double x, double y, int g, bool same,
                                                                       double r) const;
    // Whether some live squad targets the node; opens or closes its door to match.
    void updateDoor(BattleNode& node);

    // Loading queue: steps left, and the last text set on the loading window.
    std::size_t loadingStepsLeft() const { return loading_.size(); }
    const std::string& loadingText() const { return loadingText_; }
    bool loaded() const { return loaded_; }

    screenGame(App& app, engine::Runtime& runtime, bool editor);

private:
    // Parts of unitAct.
    bool endOfAnimation(Squad& squad);
    void mergeAndFight(Squad& squad);
    void merge(Squad& absorber, Squad& absorbed);
    void exchangeFire(Squad& stepping, Squad& other);
    // The pair scan's copy of the squad list (UnitAct.cpp).
    struct ScanEntry
    {
        double x = 0, y = 0;
        int gid = 0, type = 0;
        bool open = false; // alive with squads left, idle or moving: it may merge or be fired at
        bool idle = false, moving = false;
    };
    void refreshScan(std::size_t index);
    // Adds entries for the squads listed since the copy was made or last synced.
    void syncScan();
    // Refreshes the squad's entry (and adds those of new squads) when a UnitScan keeps the copy.
    void keepScanOf(const Squad& squad);
    std::vector<ScanEntry> scan_;
    std::unordered_map<std::string, int> scanTypes_;
    bool scanKept_ = false;

    void build(const GameParams* params);
    void makeHudCounters();
    void makeLayers();
    void restackLayers();
    void placeWorldLayer();
    void startLoading();
    void runLoadingFrame();
    void finishLoading();
    void setupDomain();
    void buildNodes();
    void placeStartingSquads();
    void removeDeadNodes();
    // One pass of the redraw; false when a room lost a corner and the redraw must start over.
    bool redrawPass();
    bool rebuildRooms();
    void drawRoomMarks(std::size_t index, const std::vector<engine::Point>& corners);
    void linkBridge(BattleNode& a, BattleNode& b, const BridgePair& pair);
    void unlinkBridge(BattleNode& a, BattleNode& b, const BridgePair& pair);

    App& app_;
    engine::Runtime& runtime_;
    int nextFreeId_ = 1;
    std::vector<engine::ListenerId> listeners_;
    std::deque<std::function<void()>> loading_;
    std::size_t loadingTotal_ = 0;
    double loadingStart_ = 0;
    std::string loadingText_;
    bool loaded_ = false;
    std::array<std::string, 3> hudTexts_; // the texts last put on the HUD counters
};

} // namespace game
