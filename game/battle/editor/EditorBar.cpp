// The editor bar in the battle's HUD: zoom, status lines, domain buttons, messages and help, the
// palette, "save" and "folder", and the map list. The developer's "win" and "lose" buttons stand
// in every battle while cheats are on.

#include "engine/display/Circle.h"
#include "engine/display/Rect.h"
#include "engine/display/Text.h"
#include "engine/platform/OpenFolder.h"
#include "engine/runtime/Events.h"
#include "engine/runtime/Runtime.h"
#include "game/battle/editor/MapEditor.h"
#include "game/battle/gfx/BattleLooks.h"
#include "game/battle/play/BattleInput.h"
#include "game/battle/play/FrameLoop.h"
#include "game/battle/screenGame.h"
#include "game/shell/App.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// Copies the three channels as they are, without scaling, and makes the result opaque.
engine::Color colourOf(const Colour& c)
{
    return {static_cast<float>(c.c1), static_cast<float>(c.c2), static_cast<float>(c.c3), 1};
}

std::shared_ptr<engine::Text> blackText(engine::Group& group, const std::string& text, double size)
{
    auto label = group.add<engine::Text>(text, "", size);
    label->setFillColor(0, 0, 0);
    return label;
}

// Returns the line's group so that callers can keep it: refreshEditorBar and editorMessage later
// rewrite the text in place through setOutlinedText. Callers that don't need updates, such as the
// help lines, drop the result.
std::shared_ptr<engine::Group> lineAt(engine::Group& bar, const std::string& text, double x, double y,
                                      double size, double outline = 1)
{
    auto line = makeOutlinedText(text, size, outline);
    line->x = x;
    line->y = y;
    bar.insert(line);
    return line;
}

// A tap button of the bar: acts on release through the battle's pointer navigation.
void tapButton(screenGame& b, const std::shared_ptr<engine::DisplayObject>& object, double r,
               std::function<void()> act)
{
    // The record goes into two lists: addButton enters it in the battle's buttons, and the bar
    // keeps its own in map_editor.buttons. `r` is the hit radius for round buttons; the
    // rectangular ones in this file set `w` and `h` instead.
    auto record = addButton(b.buttons, object);
    record->r = r;
    record->act = std::move(act);
    b.map_editor.buttons.push_back(record);
}

// A grey circle with a white ball and the kind written on it.
struct PaletteButton
{
    std::shared_ptr<engine::Group> group;
    std::shared_ptr<engine::Circle> ball;
};

// The group's origin is the button's centre, so the ball rests at 0, 0. A drag moves the ball
// alone, while the grey circle and the label stay put. "save", "folder", "win" and "lose" borrow
// the same look without the dragging.
PaletteButton paletteButton(engine::Group& parent, const std::string& kind, double x, double y, double sg)
{
    PaletteButton made;
    made.group = parent.add<engine::Group>();
    made.group->x = x;
    made.group->y = y;
    made.group->add<engine::Circle>(14 * sg)->setFillColor(0.5f, 0.5f, 0.5f);
    made.ball = made.group->add<engine::Circle>(12 * sg);
    blackText(*made.group, kind, 8 * sg);
    return made;
}

// Dragging a palette ball onto the world drops its kind where the finger is lifted.
void addPaletteKind(screenGame& b, const std::string& kind, double x, double y)
{
    const double sg = b.app().scaleGraphics;
    const PaletteButton made = paletteButton(*b.map_editor.mc, kind, x, y, sg);
    // The listener hangs on the group itself, so it holds the battle, group and ball weakly; a
    // strong pointer to the group would let the group keep itself alive. If one of them is gone,
    // the touch is left unclaimed.
    std::weak_ptr<screenGame> self = std::static_pointer_cast<screenGame>(b.shared_from_this());
    std::weak_ptr<engine::Group> weakGroup = made.group;
    std::weak_ptr<engine::Circle> weakBall = made.ball;
    made.group->addTouchListener([self, weakGroup, weakBall, kind](const engine::TouchEvent& e) {
        auto battle = self.lock();
        auto group = weakGroup.lock();
        auto ball = weakBall.lock();
        if (!battle || battle->dead || !group || !ball) return false;
        MapEditor& ed = battle->map_editor;
        switch (e.phase) {
        case engine::TouchPhase::began:
            ed.touchTar = ball;
            // For the length of the drag the group belongs to facemc instead of the bar; the
            // release branch puts it back.
            battle->facemc->insert(group);
            ball->xScale = ball->yScale = 0.5;
            // With the focus set, the rest of this finger's touch comes here even when it has left
            // the button, which a drag onto the world depends on. The runtime ends the focus
            // itself on release or cancel.
            battle->runtime().setFocus(group.get(), e.id);
            break;
        case engine::TouchPhase::moved:
            // The ball's position is relative to its group. Subtracting just the group's own x and
            // y works as long as the group's parents add no offset or scale.
            ball->x = e.x - group->x;
            ball->y = e.y - group->y;
            break;
        // Ended and cancelled share this clean-up, so the ball returns to its place either way. A
        // cancelled drag drops nothing: the check for `ended` below guards the call to
        // editorAddObj.
        default:
            ed.touchTar.reset();
            ball->x = ball->y = 0;
            ball->xScale = ball->yScale = 1;
            if (ed.mc) ed.mc->insert(group);
            if (e.phase == engine::TouchPhase::ended) {
                const engine::Point p = worldPoint(*battle, e.x, e.y);
                editorAddObj(*battle, p.x, p.y, kind);
            }
            break;
        }
        return true;
    });
}

void addZoom(screenGame& b, double W, double sg)
{
    auto zoom = b.map_editor.mc->add<engine::Group>();
    zoom->x = W / 2 + 100;
    zoom->y = 20 * sg;
    std::weak_ptr<screenGame> self = std::static_pointer_cast<screenGame>(b.shared_from_this());
    for (const bool in : {false, true}) {
        auto circle = zoom->add<engine::Circle>(12 * sg);
        circle->setFillColor(0.5f, 0.5f, 0.5f);
        circle->x = (in ? 20 : -20) * sg;
        auto sign = zoom->add<engine::Text>(in ? "+" : "-", "", 20 * sg);
        sign->x = circle->x;
        // Each half of the control is one button: a tap left of its centre lowers the zoom. They
        // meet a quarter unit left of the centre (hit boxes leave out their edges), so the
        // centre itself raises.
        const double from = in ? -0.25 : -32 * sg, to = in ? 32 * sg : -0.25, w = to - from;
        auto half = zoom->add<engine::Rect>(w, 24 * sg);
        // Fully transparent: the rectangle is there to give the button its area, while the circle
        // and sign are what is seen.
        half->fillColor.a = 0;
        // A rectangle is placed by its centre. With sg = 2 the lowering half runs from -64 to
        // -0.25 (width 63.75, x = -32.125) and the raising half from -0.25 to 64 (width 64.25, x =
        // 31.875).
        half->x = (from + to) / 2;
        auto record = addButton(b.buttons, half);
        record->w = w;
        record->h = 24 * sg;
        record->act = [self, in] {
            if (auto battle = self.lock(); battle && !battle->dead) editorZoom(*battle, in);
        };
        b.map_editor.buttons.push_back(record);
    }
    b.map_editor.zoomLabel = lineAt(*zoom, editorZoomLabel(b.app().gameScale), 0, -6 * sg, 8 * sg);
}

void addDomainButtons(screenGame& b, double H, double sg)
{
    MapEditor& ed = b.map_editor;
    int n = 0;
    std::weak_ptr<screenGame> self = std::static_pointer_cast<screenGame>(b.shared_from_this());
    for (const auto& [id, domain] : b.app().rules.domains) {
        // Two columns of five from the bottom up, below the HUD's counters at mid height.
        const int row = n % 5 + 1, column = n / 5;
        ++n;
        auto button = ed.mc->add<engine::Group>();
        // 104 is the box width of 100 plus a gap of 4, not scaled by sg. The seventh domain (n =
        // 6) gets row 2, column 1: x = 30 * sg + 104 and y = H - 56 * sg.
        button->x = 30 * sg + column * 104;
        button->y = H - 14 * row * sg - 28 * sg;
        auto box = button->add<engine::RoundedRect>(100, 24, 10);
        box->fillColor = colourOf(domain.colour);
        button->insert(makeOutlinedText(id, 16));
        ed.domain_mc[id] = button;
        auto record = addButton(b.buttons, button);
        record->w = 100;
        record->h = 24;
        // `id = id` gives the callback its own copy of the name, so it doesn't refer back into the
        // rules' table.
        record->act = [self, id = id] {
            auto battle = self.lock();
            if (!battle || battle->dead) return;
            MapEditor& e = battle->map_editor;
            // The document takes the new domain before editorShowGround runs, because that call is
            // handed nothing but the battle. Choosing a domain counts as an edit, hence `unsaved`.
            battle->doc.domain = id;
            e.unsaved = true;
            editorShowGround(*battle);
            const auto& mark = e.domain_mc[id];
            e.domain_sel->x = mark->x;
            e.domain_sel->y = mark->y;
            battle->facemc->insert(e.domain_sel);
        };
        ed.buttons.push_back(record);
    }
    auto sel = std::make_shared<engine::RoundedRect>(100, 24, 10);
    sel->fillColor.a = 0;
    sel->strokeWidth = 2 * sg;
    // Parked off screen until a domain is marked; markDomain uses the same spot for a domain that
    // has no button.
    sel->x = sel->y = -1000;
    ed.domain_sel = sel;
    ed.mc->insert(sel);
}

} // namespace

// Maps 0 to 50, the designer's own maps above them, then "new"; in zigzag columns from the top
// right, as many columns as the screen's height needs.
void refreshMapList(screenGame& b)
{
    // Rebuilds the whole list from scratch, so it can be called again whenever the set of map
    // files changes. Without a bar it does nothing.
    MapEditor& ed = b.map_editor;
    if (!ed.mc) return;
    // mapButtons holds the circles, but the button is the circle's parent group; removing that
    // group takes the number along with it.
    for (const auto& circle : ed.mapButtons)
        if (circle && circle->parent()) circle->parent()->removeSelf();
    ed.mapButtons.clear();
    ed.mapNumbers.clear();
    for (int i = 0; i <= kMapNumberMax; ++i) {
        // Numbers up to 50 are listed whether or not a file exists; higher ones need their file in
        // the documents folder. Passing `ec` keeps a file system error from throwing, and such a
        // map is simply left out.
        std::error_code ec;
        if (i <= 50 ||
            std::filesystem::exists(b.app().documentsDir / ("map" + std::to_string(i) + ".json"), ec))
            ed.mapNumbers.push_back(i);
    }
    const double sg = b.app().scaleGraphics;
    const double W = b.runtime().width(), H = b.runtime().height();
    // With H = 720 and sg = 2 this gives (720 - 32) / 14 = 49 rows, the last at y = 692. The
    // minimum of 2 also keeps the modulo and division below from dividing by zero on a very low
    // screen.
    const std::size_t perColumn =
        std::max<std::size_t>(2, static_cast<std::size_t>((H - 16 * sg) / (7 * sg)));
    std::weak_ptr<screenGame> self = std::static_pointer_cast<screenGame>(b.shared_from_this());
    // Runs one round past the last number; that extra round makes the "new" button.
    for (std::size_t k = 0; k <= ed.mapNumbers.size(); ++k) {
        const bool fresh = k == ed.mapNumbers.size();
        const int i = fresh ? -1 : ed.mapNumbers[k];
        const std::size_t row = k % perColumn, column = k / perColumn;
        auto button = ed.mc->add<engine::Group>();
        // Rows are 7 * sg apart but circles are 12 * sg wide, so odd rows shift left by 14 * sg to
        // avoid overlapping. With W = 1280, sg = 2 and 49 rows, k = 50 is row 1, column 1: x =
        // 1280 - 20 - 28 - 60 = 1172, y = 34.
        button->x =
            W - 10 * sg - static_cast<double>(row % 2) * 14 * sg - static_cast<double>(column) * 30 * sg;
        button->y = (10 + 7 * static_cast<double>(row)) * sg;
        auto circle = button->add<engine::Circle>(6 * sg);
        // A map that no domain lists keeps the circle's default fill; if several list it, the last
        // one's colour stands.
        for (const auto& [id, domain] : b.app().rules.domains)
            if (std::find(domain.maps.begin(), domain.maps.end(), i) != domain.maps.end())
                circle->fillColor = colourOf(domain.colour);
        blackText(*button, fresh ? "new" : std::to_string(i), 6 * sg);
        ed.mapButtons.push_back(circle);
        tapButton(b, button, 6 * sg, [self, i, fresh] {
            auto battle = self.lock();
            if (!battle || battle->dead) return;
            if (fresh)
                editorNewMap(*battle);
            else
                editorLoadMap(*battle, i);
        });
    }
}

namespace {

// ed.mc has to exist first, since the helpers and refreshMapList add their parts to it.
void makeBar(screenGame& b)
{
    MapEditor& ed = b.map_editor;
    const double sg = b.app().scaleGraphics;
    const double W = b.runtime().width(), H = b.runtime().height();
    ed.mc = b.facemc->add<engine::Group>();
    addZoom(b, W, sg);
    ed.statusText = lineAt(*ed.mc, b.editorStatus, W / 2 + 100, 40 * sg, 8 * sg);
    {
        std::weak_ptr<screenGame> self = std::static_pointer_cast<screenGame>(b.shared_from_this());
        auto record = addButton(b.buttons, ed.statusText);
        // The status line doubles as a button: tapping it edits the map's title.
        record->w = 160 * sg;
        record->h = 10 * sg;
        record->act = [self] {
            if (auto battle = self.lock(); battle && !battle->dead) editorEditTitle(*battle);
        };
        ed.buttons.push_back(record);
    }
    ed.countsText = lineAt(*ed.mc, b.editorCounts, W / 2 + 100, 50 * sg, 8 * sg);
    addDomainButtons(b, H, sg);
    ed.messageText = lineAt(*ed.mc, ed.message, W / 2, H - 70 * sg, 8 * sg, 2);
    for (int i = 1; i <= 3; ++i) {
        const std::string key = "kv27_editor_help_" + std::to_string(i);
        // The three lines fall at H - 60, H - 50 and H - 40 (times sg), between the message and
        // the palette. Without a text hook the key itself is shown.
        lineAt(*ed.mc, b.hooks.get_txt ? b.hooks.get_txt(key) : key, W / 2, H - (70 - 10 * i) * sg, 8 * sg);
    }
    const std::pair<const char*, double> palette[] = {
        {"point", -120}, {"hive", -80},  {"magnet", -40},  {"cannon", 40}, {"plane", 75},
        {"train", 110},  {"cloud", 145}, {"oilpump", 180}, {"fan", 215},
    };
    for (const auto& [kind, dx] : palette) addPaletteKind(b, kind, W / 2 + dx * sg, H - 20 * sg);
    std::weak_ptr<screenGame> self = std::static_pointer_cast<screenGame>(b.shared_from_this());
    // Wraps a plain function in a callback that first checks that the battle still lives; the
    // function's bool result is dropped.
    const auto act = [self](bool (*what)(screenGame&)) {
        return [self, what] {
            if (auto battle = self.lock(); battle && !battle->dead) what(*battle);
        };
    };
    tapButton(b, paletteButton(*ed.mc, "save", W - 50 * sg, H - 80 * sg, sg).group, 14 * sg, act(editorSave));
    tapButton(b, paletteButton(*ed.mc, "folder", W - 50 * sg, H - 110 * sg, sg).group, 14 * sg,
              act([](screenGame& battle) {
                  // Wrapped in a lambda without captures, which converts to the function pointer
                  // `act` takes and supplies the bool it expects.
                  editorOpenFolder(battle);
                  return true;
              }));
    refreshMapList(b);
}

// "win" and "lose" end the battle at once; developers only.
void addCheatButtons(screenGame& b)
{
    // Built on facemc and kept out of map_editor.buttons, because these two also appear in battles
    // that have no editor bar.
    const double sg = b.app().scaleGraphics;
    const double W = b.runtime().width(), H = b.runtime().height();
    std::weak_ptr<screenGame> self = std::static_pointer_cast<screenGame>(b.shared_from_this());
    for (const bool win : {true, false}) {
        auto button =
            paletteButton(*b.facemc, win ? "win" : "lose", W - 10 * sg, H - (win ? 20 : 50) * sg, sg);
        auto record = addButton(b.buttons, button.group);
        record->r = 14 * sg;
        record->act = [self, win] {
            if (auto battle = self.lock(); battle && !battle->dead) endGame(*battle, win);
        };
    }
}

void markDomain(screenGame& b, const std::string& domain)
{
    MapEditor& ed = b.map_editor;
    refreshEditorBar(b);
    // Battles without the bar have no selection frame, so the hook ends here for them.
    if (!ed.domain_sel) return;
    const auto it = ed.domain_mc.find(domain);
    ed.domain_sel->x = it != ed.domain_mc.end() ? it->second->x : -1000;
    ed.domain_sel->y = it != ed.domain_mc.end() ? it->second->y : -1000;
    ed.mc->insert(ed.domain_sel);
}

} // namespace

void installEditorHooks(screenGame& battle)
{
    battle.hooks.makeEditor = [](screenGame& b) {
        if (b.app().options.options_cheats) addCheatButtons(b);
        if (!b.editor) return;
        // In a headless run the test short-circuits: no file browser is opened and the result is
        // false.
        b.map_editor.openFolder = [&app = b.app()](const std::filesystem::path& folder) {
            return !app.headless && engine::openInFileBrowser(folder);
        };
        makeBar(b);
    };
    battle.hooks.markEditorDomain = [&battle](const std::string& domain) { markDomain(battle, domain); };
    if (!battle.editor) return;
    // The capture takes the hook installed so far before the assignment replaces it, so props are
    // still shown and then get their marker. The scenery's own addStuff must therefore be set
    // before this runs; setting it afterwards would drop the markers.
    battle.hooks.addStuff = [&battle,
                             showProp = battle.hooks.addStuff](const std::shared_ptr<MapProp>& record) {
        if (showProp) showProp(record);
        addStuffMarker(battle, record);
    };
}

void editorMessage(screenGame& b, const std::string& text)
{
    MapEditor& ed = b.map_editor;
    // Stored even when there is no text object yet; makeBar creates the message line from this
    // value.
    ed.message = text;
    if (ed.messageText) setOutlinedText(*ed.messageText, text);
}

void refreshEditorBar(screenGame& b)
{
    MapEditor& ed = b.map_editor;
    if (ed.statusText) setOutlinedText(*ed.statusText, b.editorStatus);
    if (ed.countsText) setOutlinedText(*ed.countsText, b.editorCounts);
    if (ed.zoomLabel) setOutlinedText(*ed.zoomLabel, editorZoomLabel(b.app().gameScale));
}

std::string editorZoomLabel(double gameScale)
{
    // Rounding rather than truncating matters: 0.29 * 100 comes out just under 29 in floating
    // point and would otherwise show as 28%.
    return "zoom\n" + std::to_string(static_cast<long long>(std::lround(gameScale * 100))) + "%";
}

void editorZoom(screenGame& b, bool in)
{
    App& app = b.app();
    // Cut down to tenths; the small lift keeps 0.3 - 0.1 from landing just under 0.2.
    double scale = app.gameScale + (in ? 0.1 : -0.1);
    // A scale that is not a whole tenth snaps downwards after the step: from 0.75, raising gives
    // 0.85 and then 0.8, lowering gives 0.65 and then 0.6.
    scale = std::floor(scale * 100 + 1e-6) / 100;
    scale = std::floor(scale * 10 + 1e-6) / 10;
    app.gameScale = std::clamp(scale, kEditorZoomMin, kEditorZoomMax);
    b.gamemc->xScale = b.gamemc->yScale = app.gameScale;
    // Centres the world across the screen and pins it to the top, discarding any earlier scroll. A
    // world 1000 wide after scaling sits at x = 140 on a 1280 screen; one wider than the screen
    // gets a negative x.
    b.gamemc->x = (b.runtime().width() - screenGame::kWorldWidth * app.gameScale) / 2;
    b.gamemc->y = 0;
    refreshEditorBar(b);
}

} // namespace game
