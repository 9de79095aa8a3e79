/*
 * Turns a map document into a running battle and back again. loadMapObj fetches the document into
 * `doc` and sets up the computer's sides. loadMapData then empties the stage and builds nodes,
 * rooms, scenery and squads from `doc`, handing several steps to the battle's hooks.
 * buildMapDocument goes the other way: it gathers the live nodes, rooms and scenery, takes the
 * rest from `doc`, and saveMap writes the result. loadMapData reads `doc` and does not fetch it,
 * so loadMapObj has to come first.
 */
#include "engine/Log.h"
#include "game/battle/editor/MapEditor.h"
#include "game/battle/hives/Hive.h"
#include "game/battle/screenGame.h"
#include "game/shell/App.h"
#include "game/shell/profile/Profile.h"

#include <algorithm>
#include <cmath>

namespace game {

void screenGame::loadMapObj()
{
    // The view saved by the editor (scale and position) is restored just for a map that came from
    // the documents and carries one; otherwise the world layer keeps its present place.
    FoundMap found = findMapDocument(app_, map_name);
    doc = std::move(found.doc);
    if (found.fromDocuments && doc.editor) {
        app_.gameScale = doc.editor->gameScale;
        gamemc->xScale = gamemc->yScale = app_.gameScale;
        gamemc->x = doc.editor->x;
        gamemc->y = doc.editor->y;
    }
    // The computer's campaign set-up; online every side starts as the map gives it.
    if (doc.domain && !multiplayer) setupDomain();
}

void screenGame::setupDomain()
{
    // Needs doc.domain to hold a value, which loadMapObj checks. An id missing from the rules is
    // logged, and the sides and ai_skills_level stay as they were.
    const Domain* domain = findDomain(app_.rules, *doc.domain);
    if (!domain) {
        engine::log("Loading map error: " + map_name + ": unknown domain " + engine::logValue(*doc.domain));
        return;
    }
    const int wins = login_obj_get_wins_by_domain(app_, domain->id);
    ai_skills_level = setupDomainSides(app_, game_players, *domain, wins);
}

void screenGame::loadMapData()
{
    // The order matters: the stage is emptied before anything is added, squads look up their nodes
    // by id, and redrawConnections comes after the rooms are listed because it makes their
    // polygons, which start here as nullptr.
    clearGameStage();
    if (hooks.clearScenery) hooks.clearScenery();
    editorStatus = editorTitleOf(*this) + " / " + map_name;
    buildNodes();
    for (const MapRoom& room : doc.rooms) rooms.push_back({room, nullptr, {}});
    for (const MapProp& prop : doc.stuff) addStuff(prop);
    placeStartingSquads();
    if (doc.domain && hooks.startAmbient) hooks.startAmbient(*doc.domain);
    if (hooks.runMapEvents) hooks.runMapEvents(map_name);
    redrawConnections();
    if (hooks.markEditorDomain) hooks.markEditorDomain(doc.domain.value_or(""));
}

void screenGame::addStuff(const MapProp& record)
{
    // The list and the hook share one record, a copy of the document's. buildMapDocument saves
    // from this list, so a change made through the shared pointer reaches the saved map.
    stuff.push_back(std::make_shared<MapProp>(record));
    if (hooks.addStuff) hooks.addStuff(stuff.back());
}

void screenGame::buildNodes()
{
    // Pairs each new node with its record for the second pass below. The node pointers stay good
    // while `nodes` grows, since that list holds shared pointers and not the nodes themselves.
    std::vector<std::pair<BattleNode*, const MapNodeRecord*>> made;
    for (const MapNodeRecord& r : doc.nodes) {
        BattleNode* n = nullptr;
        if (r.utype == "point")
            n = &addPoint(r.x, r.y, r.id, r.door);
        else if (r.utype == "hive")
            n = &addHive(r.x, r.y, r.id, r.htype, r.bridges);
        else if (r.utype == "magnet")
            n = &addMagnet(r.x, r.y, r.id);
        else
            engine::log("Loading map error: " + map_name + ": node " + engine::logValue(r.id) +
                        " of unknown utype " + engine::logValue(r.utype));
        // A record of unknown utype has been logged and is skipped; the rest of the map still
        // loads.
        if (n) made.emplace_back(n, &r);
    }
    // Links are copied after the nodes are made because addNode empties the neighbor list. An id
    // here may name a node that was skipped; redrawPass drops such links.
    for (auto& [n, r] : made) n->neighbors = r->neighbors;
}

void screenGame::placeStartingSquads()
{
    for (MapUnit& unit : doc.units) {
        const GamePlayer& side = game_players[static_cast<std::size_t>(unit.gid)];
        // A side with its own `light` replaces the squad's type before the hook sees the unit.
        if (side.light) unit.utype = *side.light;
        BattleNode* at = node(unit.point_id);
        if (!at) {
            engine::log("Loading map error: " + map_name + ": squad on missing node " +
                        engine::logValue(unit.point_id));
            continue;
        }
        // The side's skill adds to the size given by the map: a val of 10 with a skill of 5 places
        // a squad of 15.
        const double size = unit.val + getSkill(unit.gid, "starting_nano");
        if (hooks.placeStartingSquad) hooks.placeStartingSquad(*at, unit, size);
    }
}

map_obj screenGame::buildMapDocument()
{
    // A bridge's link is no road: drop it (and any road between the same nodes) from the live lists.
    for (const auto& hive : nodes) {
        // This edits the live neighbor lists, so building the document is not a read-only step.
        // For a bridge p1-p2, both ids are erased from the lists of p1 and of p2; an end that no
        // longer exists is passed over.
        for (const BridgePair& pair : hive->bridges) {
            for (const std::string& end : {pair.first, pair.second}) {
                BattleNode* n = node(end);
                if (!n) continue;
                std::erase_if(n->neighbors,
                              [&](const std::string& id) { return id == pair.first || id == pair.second; });
            }
        }
    }
    // Cached roads may run over the links just dropped.
    pathGraf.clear();

    map_obj out;
    out.editor = MapEditorView{app_.gameScale, gamemc->x, gamemc->y};
    out.tag = doc.tag;
    out.domain = doc.domain;
    out.domainX = doc.domainX;
    out.domainY = doc.domainY;
    for (const auto& record : stuff) out.stuff.push_back(*record);
    for (const auto& n : nodes) {
        // A node marked dead stays in `nodes` until the next redraw pass, so it has to be left out
        // here.
        if (n->dead) continue;
        MapNodeRecord r;
        r.id = n->_id;
        // Positions are saved as whole units, rounded down: 12.7 becomes 12 and -3.2 becomes -4.
        r.x = std::floor(n->x);
        r.y = std::floor(n->y);
        r.utype = n->utype;
        r.neighbors = n->neighbors;
        if (n->utype == "hive") {
            r.htype = n->htype;
            r.bridges = n->bridges;
        }
        r.door = n->utype == "point" && n->door;
        out.nodes.push_back(std::move(r));
    }
    for (const BattleRoom& room : rooms) out.rooms.push_back(room.record);
    out.units = doc.units;
    // A platform is kept when both of its ends can still be found by id.
    for (const MapPlatform& p : doc.platforms)
        if (node(p.a) && node(p.b)) out.platforms.push_back(p);
    return out;
}

bool screenGame::saveMap()
{
    // Saving goes through buildMapDocument and so also takes the bridge links out of the live
    // battle. The result is that of the write.
    return writeMapDocument(app_, map_name, buildMapDocument());
}

} // namespace game
