/*
 * Plays designer gestures against a loaded battle and checks what they leave behind: nodes, props,
 * rooms, squads, messages, toasts and the saved document. A test first calls openEditor, since the
 * helpers read the battle it stores, then holds a key, touches or drags at world points and lets
 * the key go; the key held decides what the touch does. Small maps written here as JSON serve the
 * tests with exact coordinates, while a second fixture runs on the shipped resources for tests of
 * bridges, path search, painting and play. Several tests end by saving or rebuilding the map
 * document, because an edit has to reach the record as well as the live objects.
 */
#include "EditorFixture.h"
#include "engine/display/Image.h"
#include "engine/display/Line.h"
#include "engine/display/Rect.h"
#include "engine/media/PixelImage.h"
#include "game/battle/hud/BattleHud.h"
#include "game/battle/play/FrameLoop.h"
#include "game/battle/props/BattleScenery.h"
#include "game/lib/OutlinedText.h"
#include "game/shell/loader/Loader.h"

#include <gmock/gmock.h>

namespace game {
namespace {

using engine::TouchPhase;
using testing::ElementsAre;
using testing::IsEmpty;

// Points 1, 2, 4 and 6, hives 3 and 5; roads 1-2-3-4; hive 5 holds the bridge 2-4; two rooms; a
// starting squad of side 1 on point 2.
constexpr const char* kWorkshop = R"({"tag": "Workshop", "nodes": [
    {"id": "1", "x": 900, "y": 300, "utype": "point", "neighbors": ["2"]},
    {"id": "2", "x": 1100, "y": 300, "utype": "point", "neighbors": ["1", "3"]},
    {"id": "3", "x": 1100, "y": 500, "utype": "hive", "neighbors": ["2", "4"]},
    {"id": "4", "x": 900, "y": 500, "utype": "point", "neighbors": ["3"]},
    {"id": "5", "x": 1300, "y": 400, "utype": "hive", "neighbors": [], "bridges": [["2", "4"]]},
    {"id": "6", "x": 700, "y": 400, "utype": "point", "neighbors": []}],
  "rooms": [{"points": ["1", "2", "3"], "lights": ["2", "3"]},
            {"points": ["1", "3", "4"], "lights": ["2", "3", "4"]}],
  "stuff": [{"utype": "cannon", "x": 1500, "y": 200, "scale": 1.5}],
  "units": [{"utype": "l1", "gid": 1, "val": 10, "point_id": "2"}]})";

// A square of roads a(1)-b(2)-c(3)-d(4) with a road 5-6 inside.
constexpr const char* kSquare = R"({"nodes": [
    {"id": "1", "x": 800, "y": 200, "utype": "point", "neighbors": ["2", "4"]},
    {"id": "2", "x": 1200, "y": 200, "utype": "point", "neighbors": ["1", "3"]},
    {"id": "3", "x": 1200, "y": 600, "utype": "point", "neighbors": ["2", "4"]},
    {"id": "4", "x": 800, "y": 600, "utype": "point", "neighbors": ["3", "1"]},
    {"id": "5", "x": 950, "y": 400, "utype": "point", "neighbors": ["6"]},
    {"id": "6", "x": 1050, "y": 400, "utype": "point", "neighbors": ["5"]}]})";

// Ships both small maps before a test body runs, so a body can open either by name or switch
// between them. The battle pointer is null until openEditor returns, so nodeAt, message and
// markerTexts must come after it.
class EditorTest : public EditorFixture
{
protected:
    EditorTest()
    {
        // The two maps use the same six node ids on purpose-sized layouts: map41 carries rooms, a
        // bridge, a prop and a squad, map42 nothing but nodes and roads. A test that starts from
        // empty lists of rooms or props opens map42.
        shipText("map41", kWorkshop);
        shipText("map42", kSquare);
    }

    // Gives world coordinates, which drag and touch turn into screen points themselves. The value
    // is read at the call, so in drag({nodeAt("6"), ...}) the start stays where the node stood
    // before the gesture. An unknown or deleted id gives (-1, -1) and no failure of its own, so
    // the gesture simply starts at that point.
    engine::Point nodeAt(const std::string& id) const
    {
        const BattleNode* n = battle->node(id);
        return n ? engine::Point{n->x, n->y} : engine::Point{-1, -1};
    }
    // A background picture for map i in the documents folder.
    void storeBackground(int i)
    {
        // The bar refuses to switch to a stored map without a picture, so tests that switch call
        // this first. A failed ASSERT here leaves this helper and marks the test failed, but the
        // test body goes on.
        ASSERT_TRUE(engine::savePng(engine::PixelImage(8, 4),
                                    app.documentsDir / ("map" + std::to_string(i) + ".png")));
    }
    std::string message() const { return battle->map_editor.message; }
    static std::string outlined(const engine::Group& g) { return textOf(g); }
    // Texts of the outlined labels in the markers layer.
    std::vector<std::string> markerTexts() const
    {
        // Labels come back in the layer's child order. Children of other types fail the cast and
        // are skipped, so callers look for a text among the results instead of counting children.
        std::vector<std::string> texts;
        for (const auto& child : battle->markersLayer->children())
            if (const auto* label = dynamic_cast<const OutlinedTextGroup*>(child.get()))
                texts.push_back(label->front().text());
        return texts;
    }
};

// Nine drops in a row on one map, so that each one must add exactly one object to the right list
// and leave the gesture finished for the next.
TEST_F(EditorTest, PaletteDropsEveryKindWhereTheBallIsLetGo)
{
    openEditor("map41");
    const struct
    {
        const char* kind;
        const char* made; // node utype or prop utype
        // Zero marks a kind that becomes a node; another value is the scale a new prop must start
        // with, and it also sends the loop to the prop checks.
        double scale;
    } cases[] = {{"point", "point", 0},     {"hive", "hive", 0},       {"magnet", "magnet", 0},
                 {"cannon", "cannon", 1.5}, {"plane", "plane", 1},     {"train", "train", 1},
                 {"cloud", "cloud", 1},     {"oilpump", "oilpump", 1}, {"fan", "fan", 1}};
    // Drops land at x = 660, 720 and so on up to 1140, all at y = 150, clear of the map's own
    // nodes, the nearest of which lie at y = 300. That way no ball is let go on top of an existing
    // object.
    double x = 600;
    for (const auto& c : cases) {
        x += 60;
        const std::size_t nodes = battle->nodes.size(), props = battle->stuff.size();
        dropFromPalette(c.kind, {x, 150});
        // A target still held after the release would make the next drop act on the previous
        // object.
        EXPECT_FALSE(battle->map_editor.touchTar) << c.kind;
        if (c.scale == 0) {
            ASSERT_EQ(battle->nodes.size(), nodes + 1) << c.kind;
            const BattleNode& made = *battle->nodes.back();
            EXPECT_EQ(made.utype, c.made);
            EXPECT_NEAR(made.x, x, 1e-6) << c.kind;
            EXPECT_NEAR(made.y, 150, 1e-6) << c.kind;
            // Looking the node up by its id must give this same object; an id already in use could
            // lead to the older node.
            EXPECT_EQ(battle->node(made._id), &made) << "named by a free id";
        } else {
            ASSERT_EQ(battle->stuff.size(), props + 1) << c.kind;
            EXPECT_EQ(battle->stuff.back()->utype, c.made);
            EXPECT_EQ(battle->stuff.back()->scale, c.scale) << c.kind;
            EXPECT_NEAR(battle->stuff.back()->x, x, 1e-6) << c.kind;
        }
    }
    // The map's six ids are followed by 7, 8 and 9 for the point, hive and magnet. The six props
    // in between used up no node id.
    EXPECT_THAT(idsOf(*battle), ElementsAre("1", "2", "3", "4", "5", "6", "7", "8", "9"));

    // The domain is set on the document after the first fan was dropped, so this drop shows that
    // the kind is chosen at the time of the drop.
    battle->doc.domain = "alien";
    dropFromPalette("fan", {1000, 150});
    EXPECT_EQ(battle->stuff.back()->utype, "spine") << "an alien map's fan is a spine";
}

// Covers both meanings of a drag that starts on a node, one after the other on the same node, so
// that state left from the linking would show in the move.
TEST_F(EditorTest, LeftShiftLinksADragAndAPlainDragMoves)
{
    openEditor("map41");
    key("leftShift", true);
    EXPECT_EQ(message(), "Pick Point to connect.");
    // The finger ends at (897, 303), about 4 units from node 1 at (900, 300): a link needs the
    // finger near the node, not exactly on it.
    drag({nodeAt("6"), {800, 350}, {897, 303}});
    key("leftShift", false);
    EXPECT_THAT(battle->node("6")->neighbors, ElementsAre("1"));
    // A road is stored at both ends, and the new neighbour goes after those already there.
    EXPECT_THAT(battle->node("1")->neighbors, ElementsAre("2", "6"));
    EXPECT_EQ(nodeAt("6").x, 700) << "a linking drag leaves the node where it was";

    drag({nodeAt("6"), {720, 410}, {750, 420}});
    EXPECT_EQ(nodeAt("6").x, 750);
    EXPECT_EQ(nodeAt("6").y, 420);
    EXPECT_THAT(battle->node("6")->neighbors, ElementsAre("1")) << "a plain drag links nothing";
}

// The gesture starts with the key held and ends without it, so it is neither a full link nor a
// plain drag. No moved touch is sent in between, which leaves the release as the one event that
// could link the nodes or carry node 6 to node 4.
TEST_F(EditorTest, LeftShiftLetGoJustBeforeTheReleaseNeitherLinksNorMoves)
{
    openEditor("map41");
    key("leftShift", true);
    touch(TouchPhase::began, nodeAt("6"));
    key("leftShift", false);
    touch(TouchPhase::ended, nodeAt("4"));
    EXPECT_THAT(battle->node("6")->neighbors, IsEmpty());
    EXPECT_THAT(battle->node("4")->neighbors, ElementsAre("3"));
    EXPECT_EQ(nodeAt("6").x, 700);
    EXPECT_EQ(nodeAt("6").y, 400);
}

// Node 2 is named by roads, a bridge, room corners, room lights, a starting squad and a marching
// squad's path. Deleting it must clear all of these, or a later lookup or the saved map would name
// a node that is gone.
TEST_F(EditorTest, LeftControlDeletesALinkedNodeAndEverythingNamingIt)
{
    openEditor("map41");
    ASSERT_EQ(battle->units.size(), 1u);
    // A shared copy keeps the squad alive after the battle lets go of it, so its dead flag can
    // still be read below.
    const std::shared_ptr<Squad> onIt = battle->units[0];
    Squad& heading = squadAt(*battle, "4", "l1", 10, 2);
    // The path runs from 4 through 3 to 2, so the squad is not on the deleted node but has it as
    // its goal.
    send(heading, {"3", "2"});

    key("leftControl", true);
    EXPECT_EQ(message(), "Click on Anything to remove it.");
    // The touch is 2 units off the node both ways, about 2.8 in all, and still picks it.
    touch(TouchPhase::began, {1102, 298});
    touch(TouchPhase::ended, {1102, 298});
    key("leftControl", false);

    EXPECT_EQ(message(), "") << "the key going up empties the message";
    EXPECT_EQ(battle->node("2"), nullptr);
    EXPECT_THAT(battle->node("1")->neighbors, IsEmpty());
    EXPECT_THAT(battle->node("3")->neighbors, ElementsAre("4"));
    EXPECT_THAT(battle->node("5")->bridges, IsEmpty()) << "the bridge 2-4 named it";
    ASSERT_EQ(battle->rooms.size(), 1u) << "the room with it as a corner goes";
    EXPECT_THAT(battle->rooms[0].record.points, ElementsAre("1", "3", "4"));
    // This room has corners 1, 3 and 4, so it survives and merely loses light 2. The other room
    // has 2 as a corner and cannot keep its shape.
    EXPECT_THAT(*battle->rooms[0].record.lights, ElementsAre("3", "4"));
    EXPECT_THAT(toasts, ElementsAre("room destroyed"));
    EXPECT_THAT(battle->doc.units, IsEmpty());
    EXPECT_TRUE(onIt->dead);
    EXPECT_FALSE(heading.tar) << "a squad heading for it stops";
    EXPECT_TRUE(heading.path.empty());
    // The document is rebuilt from the live battle, so this catches a neighbour list that would
    // write the deleted id to the file.
    const map_obj saved = battle->buildMapDocument();
    for (const MapNodeRecord& n : saved.nodes) EXPECT_THAT(n.neighbors, testing::Not(testing::Contains("2")));
}

// Walks the outline round the square's four corners and back. The room has to appear while the
// finger is still down, and the touches that follow must not add a second one.
TEST_F(EditorTest, RoomOutlineClosesOnItsFirstNodeAndItsLightsShow)
{
    openEditor("map42");
    key("z", true);
    touch(TouchPhase::began, nodeAt("1"));
    for (const char* id : {"2", "3", "4"}) touch(TouchPhase::moved, nodeAt(id));
    EXPECT_THAT(battle->rooms, IsEmpty()) << "not closed yet";
    // (803, 203) is about 4.2 units from node 1 at (800, 200), within the closing distance of 10.
    touch(TouchPhase::moved, {803, 203});
    ASSERT_EQ(battle->rooms.size(), 1u) << "closed within 10 units of the first node";
    // The finger goes on moving after the room has closed; the single toast checked below shows
    // that this adds nothing.
    touch(TouchPhase::moved, {900, 300});
    touch(TouchPhase::ended, {900, 300});
    key("z", false);

    const MapRoom& room = battle->rooms[0].record;
    EXPECT_THAT(room.points, ElementsAre("1", "2", "3", "4"));
    EXPECT_THAT(toasts, ElementsAre("Room added - vertices:4"));
    ASSERT_TRUE(room.lights);
    // With y growing downwards, the road 3-4 lies at y = 600 and its test point at 590, inside the
    // square from 200 to 600. The road 1-2 at y = 200 is tested at 190, which is outside, so a
    // light depends on the side of the wall a road faces.
    EXPECT_THAT(*room.lights, testing::Contains("4")) << "the bottom road lies inside, 10 units up";
    EXPECT_THAT(*room.lights, testing::Not(testing::Contains("1"))) << "the top road lies outside";
    EXPECT_FALSE(battle->map_editor.connectingLine) << "the gesture ended with the room";

    // A road inside lit with "x": its lamp shows over it.
    key("x", true);
    // Ends about 2.2 units from node 6. The road 5-6 lies wholly inside the square, so both of its
    // ends join the room's lights.
    drag({nodeAt("5"), {1000, 380}, {1048, 401}});
    key("x", false);
    EXPECT_THAT(*battle->rooms[0].record.lights, testing::IsSupersetOf({"6", "5"}));
    EXPECT_THAT(markerTexts(), testing::Contains("room #1"));
}

// Two nodes enclose no area, so returning to the first must not make a room, and letting go must
// remove the preview.
TEST_F(EditorTest, RoomOutlineOfTwoNodesCannotCloseAndIsDropped)
{
    openEditor("map42");
    key("z", true);
    touch(TouchPhase::began, nodeAt("1"));
    touch(TouchPhase::moved, nodeAt("2"));
    touch(TouchPhase::moved, {801, 201});
    const auto& preview = battle->map_editor.connectingLine;
    ASSERT_TRUE(preview);
    // The line that follows the finger is the preview's last child, so the test takes it by
    // position and casts it to read its colour.
    const auto* rubber = dynamic_cast<const engine::Line*>(preview->child(preview->numChildren() - 1).get());
    ASSERT_TRUE(rubber);
    // At (801, 201) the finger is about 1.4 units from node 1. That is near enough to close an
    // outline of enough nodes, so the colour tells the designer that this one is too short.
    EXPECT_EQ(rubber->strokeColor, (engine::Color{1, 0, 0, 1})) << "back at the first node: red";
    touch(TouchPhase::ended, {801, 201});
    EXPECT_THAT(battle->rooms, IsEmpty());
    EXPECT_FALSE(battle->map_editor.connectingLine);
}

// A bridge gesture goes through three choices, the start, the far end and the hive that holds it,
// and the message names the one still open. The first pass is released before the third choice,
// the second one completes it.
TEST_F(EditorTest, BridgeTakesTheHiveNearTheFingerAndNoneWithoutOne)
{
    openEditor("map41");
    key("v", true);
    EXPECT_EQ(message(), "Pick a starting point for Bridge.");
    touch(TouchPhase::began, nodeAt("1"));
    EXPECT_EQ(message(), "Bridge starting from point 1.");
    // The finger is over 100 units from the nearest node here, so the far end stays undecided.
    touch(TouchPhase::moved, {850, 400});
    EXPECT_EQ(message(), "Bridge from point 1 to ???");
    touch(TouchPhase::moved, nodeAt("4"));
    // About 112 units from hive 3 and over 300 from hive 5, so neither is offered although hive 3
    // is the nearer.
    touch(TouchPhase::moved, {1000, 450});
    EXPECT_EQ(message(), "Bridge from point 1 to 4. Controlled by ???");
    touch(TouchPhase::ended, {1000, 450});
    EXPECT_THAT(battle->node("3")->bridges, IsEmpty()) << "released before a hive was chosen";
    EXPECT_THAT(battle->node("5")->bridges, ElementsAre(BridgePair{"2", "4"}));

    // The key is still held from the first attempt, so this also shows that a dropped gesture
    // leaves nothing behind that would spoil the next.
    touch(TouchPhase::began, nodeAt("1"));
    touch(TouchPhase::moved, nodeAt("4"));
    // About 14 units from hive 5 at (1300, 400), which is close enough for it to be chosen.
    touch(TouchPhase::moved, {1290, 410});
    EXPECT_EQ(message(), "Bridge from point 1 to 4. Controlled by 5?");
    touch(TouchPhase::ended, {1290, 410});
    key("v", false);
    EXPECT_THAT(battle->node("5")->bridges, ElementsAre(BridgePair{"2", "4"}, BridgePair{"1", "4"}));
    EXPECT_THAT(battle->node("3")->bridges, IsEmpty());
    // Index 4 is the fifth node of the map, hive 5: the records keep the order in which the nodes
    // were listed.
    EXPECT_THAT(battle->buildMapDocument().nodes[4].bridges,
                ElementsAre(BridgePair{"2", "4"}, BridgePair{"1", "4"}));
}

// The side comes from the number held, the squad type from that side's record, and the strength is
// 10. When two numbers are down together, the lower one wins.
TEST_F(EditorTest, NumberKeysPlaceStartingSquadsOfTheLowestSideHeld)
{
    openEditor("map41");
    // Clears the starting records alone, so the three added below can be counted from zero. The
    // squad already standing on point 2 stays in the battle.
    battle->doc.units.clear();
    const std::string one = app.login_obj.light, three = app.rules.game_prms.at(3).at("light");

    key("3", true);
    EXPECT_EQ(message(), "Click on any Point to add a squad of " + three + " (10) for team 3.")
        << "a type without a commander goes by its id";
    drag({nodeAt("6"), nodeAt("6")});
    // The 3 is still down here, so the drag on node 4 happens with both keys held.
    key("1", true);
    drag({nodeAt("4"), nodeAt("4")});
    key("1", false);
    key("3", false);
    key("1", true);
    drag({nodeAt("5"), nodeAt("5")});
    key("1", false);

    ASSERT_EQ(battle->doc.units.size(), 3u);
    EXPECT_EQ(battle->doc.units[0], (MapUnit{three, 3, 10, "6"}));
    EXPECT_EQ(battle->doc.units[1], (MapUnit{one, 1, 10, "4"})) << "holding 3 and 1 adds side 1 only";
    EXPECT_EQ(battle->doc.units[2], (MapUnit{one, 1, 10, "5"}));
    // Counts living squads of whatever side on node 4. If the held 3 had placed one as well, the
    // count would be 2.
    int onFour = 0;
    for (const auto& s : battle->units) onFour += !s->dead && s->hive && s->hive->_id == "4";
    EXPECT_EQ(onFour, 1);
    EXPECT_EQ(battle->node("5")->gid, 1) << "a squad placed on a hive takes it";
}

// A prop exists as a record, a drawn object, a marker and, for moving kinds, a mover. The test
// changes and deletes props through their markers and checks that the others follow.
TEST_F(EditorTest, PropMarkersMoveSizeAndDeleteTheirRecords)
{
    openEditor("map41");
    // Searches the world layer again at each call, since markers come and go with edits and a kept
    // list could hold pointers to removed ones. It reads the battle through the fixture, so it
    // also works after another battle is opened at the end.
    const auto markers = [this] {
        std::vector<StuffMarker*> found;
        for (const auto& child : battle->gamemc->children())
            if (auto* m = dynamic_cast<StuffMarker*>(child.get())) found.push_back(m);
        return found;
    };
    ASSERT_EQ(markers().size(), 1u) << "the map's cannon";
    // Shared copies of the record and the view outlast the deletion, so both can be examined after
    // the prop has left the battle.
    const std::shared_ptr<MapProp> cannon = battle->stuff[0];
    PropObject* prop = findProp(*battle, *cannon);
    ASSERT_TRUE(prop);
    const std::shared_ptr<engine::DisplayObject> view = prop->view;

    key("leftShift", true);
    // One tap with left shift adds a tenth, 1.5 to 1.6, and the two taps with right shift below
    // take two off, 1.6 to 1.4. The record and the drawn object must change together.
    drag({{1503, 202}, {1503, 202}});
    key("leftShift", false);
    EXPECT_DOUBLE_EQ(cannon->scale, 1.6);
    EXPECT_DOUBLE_EQ(view->xScale, 1.6);
    key("rightShift", true);
    drag({{1503, 202}, {1503, 202}});
    drag({{1503, 202}, {1503, 202}});
    key("rightShift", false);
    EXPECT_DOUBLE_EQ(cannon->scale, 1.4);

    // Grabbed 5 units left of and below the centre, the prop still ends exactly under the finger
    // at (1400, 300). Had the grab offset been kept, it would have ended at (1405, 295).
    drag({{1495, 205}, {1450, 250}, {1400, 300}});
    EXPECT_EQ(cannon->x, 1400);
    EXPECT_EQ(cannon->y, 300);
    EXPECT_EQ(view->x, 1400) << "the prop follows its marker";

    dropFromPalette("train", {1000, 800});
    ASSERT_EQ(markers().size(), 2u);
    EXPECT_TRUE(markers()[1]->guide) << "a train's lane is drawn";
    // The plane comes after the train, so that deleting the train takes a record from the middle
    // of the list and the plane must remain last.
    dropFromPalette("plane", {1000, 600});
    const auto trains = [this] {
        return std::count_if(battle->scenery.movers.begin(), battle->scenery.movers.end(),
                             [](const auto& m) { return m->utype == "train"; });
    };
    ASSERT_EQ(trains(), 1);
    key("leftControl", true);
    drag({{1000, 800}, {1000, 800}});
    key("leftControl", false);
    EXPECT_EQ(trains(), 0) << "a moving prop takes its mover along";
    ASSERT_EQ(battle->stuff.back()->utype, "plane");

    key("leftControl", true);
    drag({{1402, 298}, {1402, 298}});
    key("leftControl", false);
    EXPECT_EQ(battle->stuff.size(), 1u);
    EXPECT_EQ(battle->stuff[0]->utype, "plane");
    EXPECT_TRUE(view->removed());
    EXPECT_FALSE(findProp(*battle, *cannon));
    ASSERT_EQ(markers().size(), 1u);
    EXPECT_EQ(markers()[0]->obj->utype, "plane");
    // The rebuilt document lists the plane and nothing else, so neither the cannon nor the train
    // can come back from a save.
    EXPECT_EQ(battle->buildMapDocument().stuff, (std::vector<MapProp>{*battle->stuff[0]}));

    battle->removeAll();
    battle->removeSelf();
    // The flag has to be off before the map is loaded again, since it decides whether the battle
    // opens in editor mode.
    editor = false;
    battle = openLoaded("map41");
    EXPECT_TRUE(markers().empty()) << "no markers in play";
}

// Going down, a key shows its hint; going up, it empties the message, so that no hint outlives its
// mode. The outline key has no hint and leaves the message empty both times.
TEST_F(EditorTest, KeysSetTheirMessages)
{
    openEditor("map41");
    const std::pair<const char*, const char*> cases[] = {
        {"c", "Click on any Tower to change it."},
        {"b", "Click on any Point to add a Door."},
        {"z", ""},
        {"leftControl", "Click on Anything to remove it."},
    };
    for (const auto& [name, text] : cases) {
        key(name, true);
        EXPECT_EQ(message(), text) << name;
        key(name, false);
        EXPECT_EQ(message(), "") << name;
    }
}

// Each tap with "c" moves the tower one type on. Five taps run through air, heavy, tesla and
// control and end at normal. With "b" a tap adds a door and a second tap on the same point takes
// it away.
TEST_F(EditorTest, HeldKeysChangeHiveTypesAndDoors)
{
    openEditor("map41");
    key("c", true);
    for (const char* type : {"air", "heavy", "tesla", "control", "normal"}) {
        drag({nodeAt("3"), nodeAt("3")});
        EXPECT_EQ(battle->node("3")->htype, type);
        EXPECT_EQ(message(), "Tower 3 is now " + std::string(type) + ".");
    }
    drag({nodeAt("6"), nodeAt("6")});
    key("c", false);
    key("b", true);
    drag({nodeAt("6"), nodeAt("6")});
    EXPECT_TRUE(battle->node("6")->door);
    drag({nodeAt("3"), nodeAt("3")});
    EXPECT_FALSE(battle->node("3")->door) << "hives take no door";
    drag({nodeAt("6"), nodeAt("6")});
    EXPECT_FALSE(battle->node("6")->door);
}

// Checks the zoom's value, its label and the position of the world layer together, then runs into
// both bounds.
TEST_F(EditorTest, ZoomStepsByTenthsWithinItsBounds)
{
    openEditor("map41");
    const engine::DisplayObject* zoom = battle->map_editor.zoomLabel->parent();
    const double sg = app.scaleGraphics;
    const auto tap = [&](bool in) {
        // The two signs sit 20 units either side of the control's centre, and the graphics scale
        // turns that into screen pixels.
        const double x = zoom->x + (in ? 20 : -20) * sg;
        rt.touch(TouchPhase::began, x, zoom->y);
        rt.touch(TouchPhase::ended, x, zoom->y);
    };
    tap(false);
    EXPECT_DOUBLE_EQ(app.gameScale, 0.9);
    EXPECT_EQ(outlined(*battle->map_editor.zoomLabel), "zoom\n90%");
    EXPECT_DOUBLE_EQ(battle->gamemc->xScale, 0.9);
    // The world stays centred: 2048 units at 0.9 are 1843.2 pixels wide, so on a 1280-pixel screen
    // the layer starts at -281.6.
    EXPECT_DOUBLE_EQ(battle->gamemc->x, (1280 - 2048 * 0.9) / 2);
    for (int i = 0; i < 6; ++i) tap(false);
    EXPECT_DOUBLE_EQ(app.gameScale, 0.3);
    tap(false);
    EXPECT_DOUBLE_EQ(app.gameScale, 0.2);
    // From 0.2 five more steps would go below zero; the value stops at the lower bound, which the
    // label shows as 10%.
    for (int i = 0; i < 5; ++i) tap(false);
    EXPECT_DOUBLE_EQ(app.gameScale, kEditorZoomMin);
    EXPECT_EQ(outlined(*battle->map_editor.zoomLabel), "zoom\n10%");
    // Without an upper bound sixty steps would add 6 to the scale.
    for (int i = 0; i < 60; ++i) tap(true);
    EXPECT_DOUBLE_EQ(app.gameScale, kEditorZoomMax);

    // Anywhere on the control: left of its centre lowers, elsewhere raises.
    const std::pair<double, double> taps[] = {{-30, -0.1}, {-4, -0.1}, {0, 0.1}, {4, 0.1}, {30, 0.1}};
    for (const auto& [dx, step] : taps) {
        // Each tap starts from a scale of 1, so the expected result is one step from there. An
        // offset of 0, the exact centre, counts as the raising side.
        app.gameScale = 1;
        rt.touch(TouchPhase::began, zoom->x + dx * sg, zoom->y + 8 * sg);
        rt.touch(TouchPhase::ended, zoom->x + dx * sg, zoom->y + 8 * sg);
        EXPECT_DOUBLE_EQ(app.gameScale, 1 + step) << "tap at " << dx;
    }
    EXPECT_THAT(idsOf(*battle), ElementsAre("1", "2", "3", "4", "5", "6")) << "the taps made no gesture";
}

// The old map is given extra leftovers first, a hook, a timed HUD event and an unsaved prop, and
// the switch must clear them all. A refused switch must leave the current map as it was.
TEST_F(EditorTest, SwitchingMapsLeavesNothingOfTheOldOne)
{
    openEditor("map41");
    dropFromPalette("plane", {1000, 150});
    // Neither is ever called; they are planted so that the checks after the switch have something
    // that must be gone.
    battle->hooks.turnMapEvent = [](double) {};
    battle->hud.events.push_back({5000, [] {}});
    ASSERT_FALSE(battle->units.empty());

    // No picture was stored for 43, so the tap ends in a toast and no switch, before the unsaved
    // plane comes into question.
    tapBar("43");
    EXPECT_THAT(toasts, ElementsAre("no background uploaded for map43.png"));
    EXPECT_EQ(battle->map_name, "map41") << "the current map stays";

    storeBackground(42);
    tapBar("42");
    tapBar("42"); // the plane is not saved: the second tap switches
    EXPECT_EQ(battle->map_name, "map42");
    EXPECT_EQ(battle->editorStatus, " / map42");
    EXPECT_THAT(idsOf(*battle), ElementsAre("1", "2", "3", "4", "5", "6"));
    // Both maps have ids 1 to 6, so the list of ids cannot tell them apart. Node 1 lies at x = 800
    // on the new map and at 900 on the old one.
    EXPECT_EQ(battle->node("1")->x, 800) << "the new map's nodes";
    EXPECT_THAT(battle->units, IsEmpty());
    EXPECT_THAT(battle->rooms, IsEmpty());
    EXPECT_THAT(battle->stuff, IsEmpty());
    EXPECT_FALSE(battle->hooks.turnMapEvent);
    EXPECT_THAT(battle->hud.events, IsEmpty());
    EXPECT_EQ(battle->propsLayer->numChildren(), 0u);
    EXPECT_EQ(battle->squadsLayer->numChildren(), 0u);
    EXPECT_EQ(battle->nodesLayer->numChildren(), 6u);
    // The ambient layer must be the last child of the world layer, which means its index plus one
    // equals the number of children. A row of bridge dots left from map41 would come after it and
    // break this.
    EXPECT_EQ(battle->gamemc->indexOf(battle->ambientLayer.get()) + 1,
              static_cast<long>(battle->gamemc->numChildren()))
        << "no bridge dots or markers of the old map above the layers";
    EXPECT_FALSE(battle->background->removed());

    tapBar("save");
    EXPECT_TRUE(std::filesystem::exists(app.documentsDir / "map42.json")) << "later saves go to the new map";
}

// Compares the whole document before and after a reload, so a field that is written but not read
// back, or the reverse, shows up without being named here.
TEST_F(EditorTest, SaveAndReloadGiveTheSameDocument)
{
    openEditor("map41");
    dropFromPalette("point", {600, 200});
    key("leftShift", true);
    // The dropped point took the next free id, 7, and gets a road so that the reload has to
    // restore a new link as well as a new node.
    drag({nodeAt("7"), nodeAt("6")});
    key("leftShift", false);
    dropFromPalette("oilpump", {1400, 700});
    tapBar("save");
    EXPECT_THAT(toasts, ElementsAre("Saved " + (app.documentsDir / "map41.json").string() +
                                    ": it now stands in for the shipped map41 in this profile's campaign."));
    const map_obj saved = battle->buildMapDocument();
    // The first battle is emptied and taken off the stage before the second opens, as both use the
    // same stage and the same fixture member. The toasts are kept by the fixture and carry on, so
    // later checks read the last one.
    battle->removeAll();
    battle->removeSelf();

    openEditor("map41");
    EXPECT_EQ(battle->buildMapDocument(), saved);
    EXPECT_THAT(battle->node("7")->neighbors, ElementsAre("6"));
    EXPECT_EQ(battle->stuff.back()->utype, "oilpump");

    tapBar("folder");
    EXPECT_THAT(opened, ElementsAre(app.documentsDir));
    EXPECT_EQ(toasts.back(), "Maps are saved in " + app.documentsDir.string());
    battle->map_editor.openFolder = [](const std::filesystem::path&) { return false; };
    tapBar("folder");
    EXPECT_EQ(toasts.back(),
              "No file browser could open the folder; maps are saved in " + app.documentsDir.string());
}

// Two magnets are placed so that the test can tell removing one magnet's particles from removing
// them all.
TEST_F(EditorTest, ADeletedMagnetTakesItsParticlesAlong)
{
    openEditor("map41");
    const auto particles = [this] {
        std::size_t n = 0;
        for (const auto& m : battle->scenery.movers) n += m->utype == "particle";
        return n;
    };
    // Counted before the drops, because the map may already have children in this layer. The
    // remaining magnet accounts for 20 more: ten particles with one glow each.
    const std::size_t ambient = battle->ambientLayer->numChildren();
    dropFromPalette("magnet", {600, 700});
    dropFromPalette("magnet", {800, 700});
    ASSERT_EQ(particles(), 20u);
    key("leftControl", true);
    drag({{600, 700}, {600, 700}});
    key("leftControl", false);
    EXPECT_EQ(particles(), 10u) << "the other magnet keeps its own";
    EXPECT_EQ(battle->ambientLayer->numChildren(), ambient + 20) << "ten particles and their glows";
}

// While the title is being typed, letters must go into the text and not act as editor keys. The
// test types over the title, accepts it, starts again and cancels, then checks that the keys have
// their editor meaning back.
TEST_F(EditorTest, TheTitleIsTypedIntoTheStatusLine)
{
    openEditor("map41");
    const auto status = [this] { return outlined(*battle->map_editor.statusText); };
    // Sends a press and then a release of the same key, so no key stays held between letters.
    const auto type = [this](const std::string& name, bool shift = false) {
        engine::KeyEvent e;
        e.keyName = name;
        e.isShiftDown = shift;
        rt.key(e);
        e.phase = "up";
        rt.key(e);
    };
    const engine::DisplayObject& line = *battle->map_editor.statusText;
    // Remembered to show that typed letters, which could also be scrolling keys, leave the world
    // where it is.
    const double worldX = battle->gamemc->x;
    rt.touch(TouchPhase::began, line.x, line.y);
    rt.touch(TouchPhase::ended, line.x, line.y);
    EXPECT_EQ(status(), "Workshop_ / map41");
    // "Workshop" has eight letters, so eight deletions leave an empty title before the new one
    // begins.
    for (int i = 0; i < 8; ++i) type("deleteBack");
    type("d", true);
    for (const char* k : {"a", "w", "n", "space", "r", "u", "n", "x"}) type(k);
    type("deleteBack");
    // Scrolling by keys would show over time, so a few frames run before the position is compared.
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(status(), "Dawn run_ / map41");
    EXPECT_EQ(battle->gamemc->x, worldX) << "the keys typed scroll nothing";
    EXPECT_EQ(app.login_obj.option_sent, EditorFixture::app.login_obj.option_sent);
    type("enter");
    EXPECT_EQ(status(), "Dawn run / map41");
    EXPECT_EQ(battle->doc.tag, "Dawn run");
    EXPECT_EQ(message(), "Title: Dawn run");

    rt.touch(TouchPhase::began, line.x, line.y);
    rt.touch(TouchPhase::ended, line.x, line.y);
    // This letter is in the line when escape comes, so the unchanged tag shows that the typed text
    // was dropped and not stored.
    type("x");
    type("escape");
    EXPECT_EQ(battle->doc.tag, "Dawn run") << "escape leaves it";
    type("z");
    EXPECT_EQ(message(), "") << "typing has ended: keys act again";
    tapBar("save");
    // Reads the map the way the game finds it, which shows that the new title reached the saved
    // document.
    EXPECT_EQ(findMapDocument(app, "map41").doc.tag, "Dawn run");
}

// An unsaved edit makes the first tap on a map entry a question. The second tap switches if it
// falls on the same entry and comes in time; a late tap or another entry asks afresh.
TEST_F(EditorTest, SwitchingMapsWithUnsavedChangesAsksForASecondTap)
{
    openEditor("map41");
    storeBackground(41);
    storeBackground(42);
    tapBar("42");
    ASSERT_EQ(battle->map_name, "map42") << "nothing changed: one tap switches";
    dropFromPalette("point", {600, 150});
    tapBar("41");
    EXPECT_EQ(battle->map_name, "map42");
    EXPECT_EQ(toasts.back(), "unsaved changes: tap again to switch");
    // Lets the time allowed for the second tap run out, so the tap that follows counts as a first
    // one.
    frame(4100);
    tapBar("41");
    EXPECT_EQ(battle->map_name, "map42") << "too late: asked again";
    // The tap on 41 just before is still waiting for its answer, but it must not count as
    // agreement to "new".
    tapBar("new");
    EXPECT_EQ(battle->map_name, "map42") << "another entry: asked again";
    tapBar("new");
    EXPECT_NE(battle->map_name, "map42") << "the second tap switches";

    // The same edit as above, but saved before the tap, so there is nothing to ask about.
    dropFromPalette("point", {600, 150});
    tapBar("save");
    tapBar("41");
    EXPECT_EQ(battle->map_name, "map41") << "saved: one tap switches";
}

// Compares drawn bounds instead of fixed positions, so a moved or enlarged bar button that covers
// a counter or leaves the screen fails here.
TEST_F(EditorTest, TheBarFitsTheScreenAndLeavesTheHudCountersClear)
{
    openEditor("map41");
    const double H = rt.height(), sg = app.scaleGraphics;
    for (const auto& circle : battle->map_editor.mapButtons) {
        const engine::Bounds box = circle->contentBounds();
        EXPECT_GE(box.yMin, 0);
        EXPECT_LE(box.yMax, H) << "a map button cut off at the bottom";
    }
    // Nothing of the bar (palette, domains, lines, map list) lies over the HUD's counters.
    for (const auto& part : battle->map_editor.mc->children()) {
        const engine::Bounds box = part->contentBounds();
        for (const auto& counter : {battle->squadsico, battle->squadstxt, battle->populationico,
                                    battle->populationtxt, battle->hivesico, battle->hivestxt}) {
            const engine::Bounds c = counter->contentBounds();
            // Two boxes are apart when one ends before the other begins on either axis. The
            // comparison is strict, so boxes that share an edge count as overlapping.
            const bool apart =
                box.xMax < c.xMin || c.xMax < box.xMin || box.yMax < c.yMin || c.yMax < box.yMin;
            EXPECT_TRUE(apart) << "a bar button at " << part->x << "," << part->y
                               << " lies over a HUD counter";
        }
    }
    // The pause layer is checked once the battle is paused. Its texts must end above the editor's
    // lines, which take the lowest 74 scaled units of the screen.
    pause_set(*battle, true);
    ASSERT_TRUE(battle->hud.pause_dark);
    const double helpTop = H - 74 * sg;
    for (const auto& child : battle->hud.pause_dark->children())
        if (dynamic_cast<const engine::Text*>(child.get()))
            EXPECT_LT(child->contentBounds().yMax, helpTop) << "the pause quote under the editor's lines";
}

// A title or commander may be a text key. The bar and the hints must show the looked-up name,
// while a key without a text comes back unchanged.
TEST_F(EditorTest, CampaignTitlesAndUnitsShowByTheirNames)
{
    openEditor("map41");
    // Set after openEditor, which creates the battle that owns the hook. The lookup knows two keys
    // and returns others as they are, so a shown "Ember" can come from nowhere else.
    battle->hooks.get_txt = [commander = "commander_name_" + app.login_obj.light](const std::string& key) {
        if (key == "map1_title") return std::string("First Light");
        return key == commander ? std::string("Ember") : key;
    };
    storeText("map43", R"({"tag": "map1_title", "nodes": []})");
    storeBackground(43);
    tapBar("43");
    EXPECT_EQ(outlined(*battle->map_editor.statusText), "First Light / map43");
    key("1", true);
    EXPECT_EQ(message(), "Click on any Point to add a squad of Ember (10) for team 1.")
        << "the player's commander";
}

// Platforms are drawn in the markers layer, which is redrawn after edits, so they have to be drawn
// again from their records and not just once when made.
TEST_F(EditorTest, PlatformsStayThroughRedrawsAndAreSaved)
{
    openEditor("map42");
    const auto bars = [this] {
        std::size_t n = 0;
        for (const auto& child : battle->markersLayer->children())
            n += dynamic_cast<const engine::RoundedRect*>(child.get()) != nullptr;
        return n;
    };
    const std::pair<const char*, const char*> kinds[] = {{"f", "small"}, {"g", "big"}, {"k", "stairs"}};
    // The three platforms form a chain, and node 2 is an end of the first two. Deleting it later
    // must take those two and leave 3-4.
    const char* ends[][2] = {{"1", "2"}, {"2", "3"}, {"3", "4"}};
    for (int i = 0; i < 3; ++i) {
        key(kinds[i].first, true);
        drag({nodeAt(ends[i][0]), nodeAt(ends[i][1])});
        key(kinds[i].first, false);
    }
    dropFromPalette("point", {1000, 800}); // a redraw
    EXPECT_EQ(bars(), 3u) << "they outlive the redraw";
    tapBar("save");
    // Read back from the saved map, so the kinds and both ends are checked as stored, not as
    // drawn.
    const map_obj saved = findMapDocument(app, "map42").doc;
    EXPECT_THAT(saved.platforms, ElementsAre(MapPlatform{"1", "2", "small"}, MapPlatform{"2", "3", "big"},
                                             MapPlatform{"3", "4", "stairs"}));

    key("leftControl", true);
    drag({nodeAt("2"), nodeAt("2")});
    key("leftControl", false);
    EXPECT_EQ(bars(), 1u) << "the two on the deleted node go with it";
    EXPECT_THAT(battle->buildMapDocument().platforms, ElementsAre(MapPlatform{"3", "4", "stairs"}));
}

// The shipped map the editor opens on: no domain, a bridge 11-41 held by hive 10, and the
// unlinked points 20 and 22.
class EditorOnMap37 : public EditorTest
{
protected:
    // Members are initialised before this body runs, so fixtureResources below still takes the old
    // folder although the body then replaces it.
    EditorOnMap37() { app.resourcesDir = OD_RESOURCES; }
    // The fixture's own resources, whose sheets squads play to their ends.
    const std::filesystem::path fixtureResources = app.resourcesDir;

    // A press, a move and a release at one spot, which the editor takes as a tap. The node must
    // exist when this is called, as its position is looked up first.
    void tapNode(const std::string& id) { drag({nodeAt(id), nodeAt(id)}); }
    void tapHolding(const std::string& keyName, const std::string& id)
    {
        key(keyName, true);
        tapNode(id);
        key(keyName, false);
    }
};

// The map has no domain to supply records for the other sides, so each number key must still find
// a squad type. Points 20 and 22 are used in turn, which also places squads where another side
// already stands.
TEST_F(EditorOnMap37, NumberKeysPlaceStartingSquadsWithoutADomain)
{
    openEditor("map37");
    ASSERT_FALSE(battle->doc.domain) << "no domain: only the player's side has a record";
    const std::pair<int, const char*> cases[] = {{1, "20"}, {2, "22"}, {4, "20"}, {6, "22"}};
    for (const auto& [side, point] : cases) {
        // The player's squads are its commander's; the other sides' come from the rules' rows.
        const std::string type = side == 1 ? app.login_obj.light : app.rules.game_prms.at(side).at("light");
        const std::string name = std::to_string(side);
        key(name, true);
        EXPECT_THAT(message(), testing::HasSubstr(" (10) for team " + name + "."));
        tapNode(point);
        key(name, false);
        ASSERT_FALSE(battle->doc.units.empty());
        EXPECT_EQ(battle->doc.units.back(), (MapUnit{type, side, 10, point})) << "side " << side;
        ASSERT_FALSE(battle->units.empty());
        EXPECT_EQ(battle->units.back()->gid, side);
        EXPECT_EQ(battle->units.back()->utype, type);
    }
}

// Taking the hive turns its bridge into a road between 11 and 41. Deleting the hive must undo that
// road at both ends, or the map would be saved with a crossing that no hive holds.
TEST_F(EditorOnMap37, DeletingALinkedBridgesHiveUnlinksItsCrossing)
{
    openEditor("map37");
    tapHolding("1", "10");
    ASSERT_EQ(battle->node("10")->gid, 1);
    ASSERT_THAT(battle->node("11")->neighbors, testing::Contains("41")) << "taken: the bridge links";
    // Counts the children above the ambient layer, where the rows of bridge dots are kept: with 12
    // children and that layer at index 8, this gives 3.
    const auto dotRows = [this] {
        return battle->gamemc->numChildren() - 1 -
               static_cast<std::size_t>(battle->gamemc->indexOf(battle->ambientLayer.get()));
    };
    const std::size_t withDots = dotRows();

    tapHolding("leftControl", "10");
    ASSERT_EQ(battle->node("10"), nullptr);
    EXPECT_THAT(battle->node("11")->neighbors, testing::Not(testing::Contains("41")));
    EXPECT_THAT(battle->node("41")->neighbors, testing::Not(testing::Contains("11")));
    // The row fades over several frames and is removed at the end, so the count is read after it
    // has had time to go.
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_EQ(dotRows(), withDots - 1) << "its row of dots fades out";
    ASSERT_TRUE(battle->saveMap());
    const map_obj saved = battle->buildMapDocument();
    // Searched by id, since deleting a node shifts the positions of the records after it.
    const auto eleven = std::find_if(saved.nodes.begin(), saved.nodes.end(),
                                     [](const MapNodeRecord& n) { return n.id == "11"; });
    ASSERT_NE(eleven, saved.nodes.end());
    EXPECT_THAT(eleven->neighbors, testing::Not(testing::Contains("41"))) << "no road left in the file";
}

// The path search keeps its results, so an edit that does not reach it would go on giving old
// answers. A path is asked for before each change to have a kept result that the change must
// replace.
TEST_F(EditorOnMap37, EveryEditOfTheRoadsReachesThePathSearch)
{
    openEditor("map37");
    ASSERT_FALSE(battle->pathGraf.findPath("20", "22").hasLength()) << "cached as no road";
    key("leftShift", true);
    drag({nodeAt("20"), nodeAt("22")});
    key("leftShift", false);
    EXPECT_THAT(battle->pathGraf.findPath("20", "22").ids, ElementsAre("20", "22")) << "linked";

    const double before = battle->pathGraf.findPath("20", "22").getLength();
    const engine::Point from = nodeAt("22");
    // Moves the far end 100 units to the right; the road is the same, but its stored length must
    // be worked out again.
    drag({from, {from.x + 100, from.y}});
    EXPECT_GT(battle->pathGraf.findPath("20", "22").getLength(), before) << "moved farther";

    // The new point lies halfway along the road, so the way through it covers the same distance.
    // The search can prefer it only because the cost of a hop grows faster than its length.
    dropFromPalette("point", {(nodeAt("20").x + nodeAt("22").x) / 2, (nodeAt("20").y + nodeAt("22").y) / 2});
    const std::string mid = battle->nodes.back()->_id;
    ASSERT_FALSE(battle->pathGraf.findPath("20", mid).hasLength());
    key("leftShift", true);
    drag({nodeAt(mid), nodeAt("20")});
    drag({nodeAt(mid), nodeAt("22")});
    key("leftShift", false);
    EXPECT_THAT(battle->pathGraf.findPath("20", "22").ids, ElementsAre("20", mid, "22"))
        << "two short hops cost less than one long one";

    tapHolding("leftControl", mid);
    EXPECT_THAT(battle->pathGraf.findPath("20", "22").ids, ElementsAre("20", "22")) << "deleted";
}

// The pixels of the world picture the battle shows (background or front), null when none shows.
std::shared_ptr<const engine::PixelImage> shownPixels(const engine::DisplayObject& picture)
{
    // Goes down through nested groups and returns the first picture found. An image without pixels
    // gives null, and the search then goes on with the next child.
    if (const auto* image = dynamic_cast<const engine::Image*>(&picture)) return image->pixels();
    if (const auto* group = dynamic_cast<const engine::Group*>(&picture))
        for (const auto& child : group->children())
            if (auto pixels = shownPixels(*child)) return pixels;
    return nullptr;
}

// Adds up the differences of the first three channels at one point and ignores a fourth. Colours
// (10, 20, 30) and (13, 18, 30) are 5 apart, and 0 means equal. The point must lie inside both
// pictures.
int channelDistance(const engine::PixelImage& a, const engine::PixelImage& b, int x, int y)
{
    int d = 0;
    for (int c = 0; c < 3; ++c) d += std::abs(a.pixel(x, y)[c] - b.pixel(x, y)[c]);
    return d;
}

// Follows one map through its whole life: made, edited, given a domain, painted, saved, placed on
// the domain's screen and played to an end. The steps depend on each other, so later checks use
// points and pictures from earlier ones.
TEST_F(EditorOnMap37, ANewMapIsPaintedSavedFoundInItsDomainAndPlayed)
{
    openEditor("map37");
    tapBar("new");
    ASSERT_EQ(battle->map_name, "map51") << "the first number above the shipped maps";
    EXPECT_THAT(idsOf(*battle), IsEmpty());
    EXPECT_EQ(battle->doc.tag, "New Map");
    const auto ground = shownPixels(*battle->background);
    ASSERT_TRUE(ground) << "a plain ground is painted at once";
    EXPECT_EQ(ground->width(), 2048);

    // Gives nodes 1, 2 and 3 in a row at y = 500 and later node 4 below the middle one. The
    // picture is 2048 wide like the world, so these coordinates are also the pixels sampled after
    // saving.
    dropFromPalette("hive", {500, 500});
    dropFromPalette("point", {1000, 500});
    dropFromPalette("hive", {1500, 500});
    key("leftShift", true);
    drag({nodeAt("1"), nodeAt("2")});
    drag({nodeAt("3"), nodeAt("2")});
    key("leftShift", false);
    dropFromPalette("point", {1000, 800});
    key("f", true);
    drag({nodeAt("4"), nodeAt("2")});
    key("f", false);
    for (int i = 0; i < 3; ++i) tapHolding("1", "1"); // the player's side the stronger: a decided end
    tapHolding("2", "3");
    const auto& jungle = battle->map_editor.domain_mc.at("jungle");
    rt.touch(TouchPhase::began, jungle->x, jungle->y);
    rt.touch(TouchPhase::ended, jungle->x, jungle->y);
    ASSERT_EQ(battle->doc.domain, "jungle");
    // The first ground is still held by its own pointer, so the two can be compared. The sample at
    // (200, 200) is far from all nodes and shows plain ground.
    const auto jungleGround = shownPixels(*battle->background);
    ASSERT_TRUE(jungleGround);
    EXPECT_GT(channelDistance(*ground, *jungleGround, 200, 200), 30) << "the domain's own ground";

    tapBar("save");
    ASSERT_FALSE(toasts.empty());
    EXPECT_EQ(toasts.back(), "Saved " + (app.documentsDir / "map51.json").string() + ".");
    const auto painted = engine::loadImageFile(app.documentsDir / "mapsmap51.png");
    ASSERT_TRUE(painted) << "painted where the battle looks for the picture";
    EXPECT_TRUE(std::filesystem::exists(app.documentsDir / "mapsmap51front.png"));
    // The three samples are the middle of the road 1-2, the place of hive 3 and the middle of the
    // platform 4-2. Each is compared with the unpainted jungle ground.
    EXPECT_GT(channelDistance(*jungleGround, *painted, 750, 500), 60) << "the road is painted in";
    EXPECT_GT(channelDistance(*jungleGround, *painted, 1500, 500), 60) << "a pad under the hive";
    EXPECT_GT(channelDistance(*jungleGround, *painted, 1000, 650), 60) << "the platform is painted in";
    EXPECT_THAT(battle->map_editor.mapNumbers, testing::Contains(51)) << "the list offers it now";
    // The editor's battle must be gone before the same map is opened for play, and resetting the
    // pointer drops the fixture's hold on it.
    battle->removeAll();
    battle->removeSelf();
    battle.reset();

    // The next start's scan puts it on the jungle's domain screen, at a place of the picture
    // clear of the other missions' points.
    scanMapsIntoDomains(app);
    EXPECT_EQ(app.rules.domains.at("jungle").maps.back(), 51);
    const map_obj saved = findMapDocument(app, "map51").doc;
    ASSERT_TRUE(saved.domainX && saved.domainY);
    EXPECT_LE(std::abs(*saved.domainX), 1);
    EXPECT_LE(std::abs(*saved.domainY), 1);
    for (int n : app.rules.domains.at("jungle").maps) {
        const map_obj other = findMapDocument(app, "map" + std::to_string(n)).doc;
        // Skips the new map itself and the maps without a place, which have no distance to
        // compare.
        if (n == 51 || !other.domainX || !other.domainY) continue;
        EXPECT_GT(std::hypot(*other.domainX - *saved.domainX, *other.domainY - *saved.domainY), 0.15) << n;
    }

    app.resourcesDir = fixtureResources;
    editor = false;
    app.autoplay = true;
    battle = openLoaded("map51");
    ASSERT_EQ(battle->nodes.size(), 4u);
    const auto shown = shownPixels(*battle->background);
    ASSERT_TRUE(shown) << "the battle shows the painted picture";
    // No difference at a point on the road means that the battle shows the saved picture and not a
    // freshly painted plain ground.
    EXPECT_EQ(channelDistance(*shown, *painted, 750, 500), 0);
    EXPECT_TRUE(shownPixels(*battle->front));
    // At 24 frames a second this allows ten minutes of play and stops as soon as an end is
    // recorded. The result has no value until then, hence the fallback to false.
    for (int i = 0; i < 24 * 600 && !battle->stats.ended.value_or(false); ++i) frame();
    ASSERT_TRUE(battle->stats.ended.value_or(false)) << "undecided after ten minutes";
}

// Numbers in use include the designer's own maps in the documents folder, so a new map must not
// take one of them and overwrite it on saving.
TEST_F(EditorOnMap37, NewTakesTheFirstNumberNoMapOfTheDocumentsHolds)
{
    storeText("map51", R"({"tag": "Mine", "nodes": []})");
    storeText("map53", R"({"tag": "Mine too", "nodes": []})");
    // With 51 and 53 taken the answer is 52: the first gap counts, not the number after the
    // highest.
    EXPECT_EQ(firstFreeMapNumber(app), 52);
    // Fills the gap and the rest up to 100, so the tap on "new" finds no number and has to leave
    // the open map in place.
    for (int n = 52; n <= 100; ++n) storeText("map" + std::to_string(n), R"({"nodes": []})");
    openEditor("map37");
    tapBar("new");
    EXPECT_EQ(battle->map_name, "map37") << "nothing free up to 100";
    EXPECT_THAT(toasts, ElementsAre("No free map number left: maps up to 100 are all taken."));
    EXPECT_THAT(battle->map_editor.mapNumbers, testing::Contains(100)) << "the designer's maps are listed";
}

} // namespace
} // namespace game
