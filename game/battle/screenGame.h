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

#include "engine/display/Group.h"
#include "engine/runtime/ListenerList.h"
#include "game/battle/BattleHooks.h"
#include "game/battle/gfx/gfxGroup.h"
#include "game/battle/map/MapDocument.h"
#include "game/battle/path/CPathFindGraf.h"
#include "game/battle/world/BattleNode.h"
#include "game/battle/world/GamePlayers.h"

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

// What a navigation function hands to the battle; every field may be absent.
struct GameParams
{
    std::optional<std::string> map_name; // default "map37"
    std::optional<int> player_gid;       // default 1
    std::optional<bool> multiplayer;
};

struct BattleRoom
{
    MapRoom record;
    std::shared_ptr<engine::DisplayObject> mc; // its polygon, remade by every redraw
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
    bool ai_retard = false;
    std::optional<double> ai_skills_level;
    int player_gid = 1;
    bool pause = false;
    bool dead = false;
    bool editor = false;
    std::map<std::string, bool> keys;
    std::vector<std::shared_ptr<engine::DisplayObject>> buttons;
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
    std::vector<MapProp> stuff;
    // Hives can be upgraded only when the player had won 4 maps when the battle opened.
    bool upgradesAllowed = false;
    // The editor bar's lines: "<tag> / <map>" and the counts of the last redraw.
    std::string editorStatus, editorCounts;

    App& app() { return app_; }
    engine::Runtime& runtime() { return runtime_; }

    double getSkill(int side, const std::string& skill) const;
    // The next id no node has, counting on from the last one returned.
    std::string getFreeId();
    // Empties the rain, overlay, fog and effect layers, restacks the sub-layers, unregisters every
    // node from the path graph and removes dead squads from their layer.
    void clearGameStage();
    // Teardown: squads and movers, the top effect layer, every listener of the screen.
    void removeAll();
    // Runtime listeners the screen (or an installed hook) adds; removeAll removes them.
    void trackListener(engine::ListenerId id) { listeners_.push_back(id); }
    // The world layer's touch listener (removed by removeAll).
    void setWorldTouchListener(engine::ListenerId id) { worldTouch_ = id; }

    // Map document.
    void loadMapObj();
    void loadMapData();
    bool saveMap();
    // The document as saveMap writes it (drops bridge links from the live lists first).
    map_obj buildMapDocument();

    // Nodes, roads and bridges.
    BattleNode* node(const std::string& id) const;
    BattleNode& addNode(double x, double y, const std::string& id,
                        std::shared_ptr<BattleNode> made = nullptr);
    BattleNode& addPoint(double x, double y, const std::string& id, bool door);
    BattleNode& addHive(double x, double y, const std::string& id, const std::optional<std::string>& htype,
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

    // Loading queue: steps left, and the last text set on the loading window.
    std::size_t loadingStepsLeft() const { return loading_.size(); }
    const std::string& loadingText() const { return loadingText_; }
    bool loaded() const { return loaded_; }

    screenGame(App& app, engine::Runtime& runtime, bool editor);

private:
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
    void linkBridge(BattleNode& a, BattleNode& b, const BridgePair& pair);
    void unlinkBridge(BattleNode& a, BattleNode& b, const BridgePair& pair);

    App& app_;
    engine::Runtime& runtime_;
    int nextFreeId_ = 1;
    std::vector<engine::ListenerId> listeners_;
    std::optional<engine::ListenerId> worldTouch_;
    std::deque<std::function<void()>> loading_;
    std::size_t loadingTotal_ = 0;
    double loadingStart_ = 0;
    std::string loadingText_;
    bool loaded_ = false;
};

} // namespace game
