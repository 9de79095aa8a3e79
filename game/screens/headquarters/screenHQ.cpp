#include "game/screens/headquarters/screenHQ.h"

#include "engine/display/MaskedGroup.h"
#include "engine/media/PixelImage.h"
#include "game/lib/ombrelLang.h"
#include "game/screens/commander/CommanderShop.h"
#include "game/shell/App.h"
#include "game/shell/gui/GuiImages.h"
#include "game/shell/gui/Inject.h"
#include "game/shell/gui/TopBar.h"

#include <algorithm>

namespace game {

namespace {

void greyOut(const std::shared_ptr<engine::Group>& holder)
{
    if (auto picture = holder ? pictureOf(*holder) : nullptr) picture->setFillColor(0.5f, 0.5f, 0.5f);
}

std::shared_ptr<engine::Group> addMarker(App& app, screenHQ& screen, const std::string& kind)
{
    auto marker = placeImage(app, *screen.gui, "image/faces/_" + kind + ".png", 0, 0, app.scaleGraphics / 2);
    greyOut(marker);
    marker->isVisible = false;
    return marker;
}

void placeMarker(screenHQ& screen, const CommanderTile& tile, double sg)
{
    const Commander* row = findCommander(screen.app.rules, tile.id);
    // Anything that is not "heavy" takes the light marker, an id unknown to the rules included;
    // choose turns such ids away beforehand.
    const auto& marker = row && row->itype == "heavy" ? screen.heavy : screen.light;
    marker->x = tile.x;
    // The same 4 units below the face as the tile picture, so marker and tile share one centre.
    marker->y = tile.y + 4 * sg;
    marker->isVisible = true;
}

void addCommander(App& app, screenHQ& screen, const std::string& id, double x, double y)
{
    const double sg = app.scaleGraphics;
    CommanderTile& t = screen.tiles.emplace_back();
    t.id = id;
    t.x = x;
    t.y = y;
    t.tile = placeImage(app, *screen.gui, "image/faces/_bg2.png", x, y + 4 * sg, sg / 2);
    greyOut(t.tile);
    t.button = addButton(screen.buttons, t.tile);
    t.button->w = t.button->h = 45 * sg;
    std::weak_ptr<CommanderHost> weak = screen.self();
    t.button->onOver = [&app, weak, id] {
        auto h = weak.lock();
        if (!h) return;
        if (h->nameText) h->nameText->setText(get_txt(app.language, "commander_name_" + id));
        if (h->descText) h->descText->setText(get_txt(app.language, "commander_hint_" + id));
    };
    t.button->act = [weak, id] {
        if (auto h = std::static_pointer_cast<screenHQ>(weak.lock())) h->choose(id);
    };
    const LoginObj& p = app.login_obj;
    if (p.light == id || p.heavy == id) placeMarker(screen, t, sg);

    t.face = addCommanderFace(screen, id, x, y);
    const double level = commanderLevel(app, id);
    if (level > 0)
        // 42 sg apart, not 46: the rightmost column then ends above the navigation column's top
        // button on a wide window.
        t.cells = addAbilityCells(screen, *screen.gui, id, level, [x, y, sg](std::size_t k) {
            return engine::Point{x, y + 50 * sg + static_cast<double>(k) * 42 * sg};
        });
}

// A piece of the frame centred at (x, y), scaled from its natural size.
void addPiece(App& app, engine::Group& frame, const std::string& path, double x, double y, double xScale,
              double yScale, engine::Color colour)
{
    // Placed at scale 1 first, since placeImage takes a single scale while a piece is stretched
    // differently along each axis.
    auto holder = placeImage(app, frame, path, x, y, 1);
    holder->xScale = xScale;
    holder->yScale = yScale;
    if (auto picture = pictureOf(*holder)) picture->fillColor = colour;
}

} // namespace

std::shared_ptr<engine::Group> addPanelFrame(App& app, engine::Group& parent, double w, double h,
                                             engine::Color colour)
{
    const double s = app.scaleGraphics;
    w = std::max(0.0, w);
    h = std::max(0.0, h);
    auto frame = parent.add<engine::MaskedGroup>();
    // Its natural size is the unit for all stretching below. When it cannot be loaded, 1 takes its
    // place and keeps the divisions defined.
    const auto mid = app.imageFiles.load(app.resourcesDir / "image/gui/bg1_mid.png");
    const double mw = mid ? mid->width() : 1, mh = mid ? mid->height() : 1;
    // Leaves one picture size free on either side: w 500 and mw 20 give innerW 460 and an x scale
    // of 23. A panel smaller than both margins gets an inner size of 0.
    const double innerW = std::max(0.0, w - 2 * mw), innerH = std::max(0.0, h - 2 * mh);
    const std::string midPath = "image/gui/bg1_mid.png";
    addPiece(app, *frame, midPath, 0, 0, innerW / mw, innerH / mh, colour);
    addPiece(app, *frame, "image/gui/bg1_top.png", -w / 2, -h / 2, s, s, colour);
    addPiece(app, *frame, "image/gui/bg1_bot.png", w / 2, h / 2, s, s, colour);
    // The upper and lower edges reuse the middle picture, stretched along the panel but only s
    // thick.
    for (const double edgeY : {-h / 2, h / 2})
        addPiece(app, *frame, midPath, 0, edgeY, innerW / mw, s, colour);
    // The left side is shifted down and the right side up by mh, which keeps them clear of the
    // corner pieces at the upper left and lower right.
    addPiece(app, *frame, midPath, -w / 2, mh, s, h / mh, colour);
    addPiece(app, *frame, midPath, w / 2, -mh, s, h / mh, colour);

    // The fading mask spans the frame, so its soft ends fall on the frame's ends.
    if (auto mask = app.imageFiles.load(app.resourcesDir / "image/gui/linear_break.png")) {
        // Scales the mask from its own size to the frame's: a mask 250 wide on a frame 500 wide
        // gets 2. Without the mask picture the frame stays unmasked.
        const double maskW = mask->width(), maskH = mask->height();
        frame->setMask(mask);
        frame->setProperty("maskY", -10 * s);
        frame->setProperty("maskScaleX", w / maskW);
        frame->setProperty("maskScaleY", h / maskH);
    }
    return frame;
}

// Null for an id without a tile. The pointer is good only until tiles grows, so it should not be
// kept.
CommanderTile* screenHQ::tile(const std::string& id)
{
    for (CommanderTile& t : tiles)
        if (t.id == id) return &t;
    return nullptr;
}

void screenHQ::choose(const std::string& id)
{
    const Commander* row = findCommander(app.rules, id);
    CommanderTile* t = tile(id);
    // Leaves before anything is stored, so an unknown id changes neither the profile nor the
    // markers.
    if (!row || !t) return;
    chooseCommander(app, id, row->itype);
    placeMarker(*this, *t, app.scaleGraphics);
    // Runs after the choice is stored, so that the skills can follow the new commander.
    calcSkills();
    show_commander_card(id);
}

std::shared_ptr<ScreenObj> newScreenHQ(App& app, const ScreenParams* params)
{
    auto screen = std::make_shared<screenHQ>(app, HostVariant::headquarters, params);
    screen->name = "headquarters";
    const double sg = app.scaleGraphics;
    const double panelW = std::max(0.0, app.W - 300 * sg);

    addHostBackground(*screen);
    screen->panelFrame = addPanelFrame(app, *screen, panelW, 60 * sg, {0.5f, 0.5f, 0.5f, 0.5f});
    screen->panelFrame->x = app.W / 2;
    screen->panelFrame->y = app.H - 60 * sg;
    screen->content = screen->add<engine::Group>();
    screen->gui = screen->add<engine::Group>();

    addNavigation(*screen);
    // Nothing of its own to end: the top bar and the pointer navigation end with the screen.
    screen->removeAll = [] {};
    showTopBar(app, *screen->gui, screen->buttons, false);
    // In the bottom-left corner, just above the hint strip: at the top left its longest lines
    // ran under the first tile.
    screen->summary = addSkillsSummary(app, *screen->content, app.H - 22 * sg);
    screen->summary->anchorY = 1;
    screen->calcSkills();

    // Until a tile or a cell is hovered, the panel speaks of the chosen light commander.
    const std::string& chosen = app.login_obj.light;
    screen->nameText = screen->gui->add<engine::Text>(get_txt(app.language, "commander_name_" + chosen),
                                                      app.fontMain, 14 * sg);
    screen->nameText->x = app.W / 2;
    screen->nameText->y = app.H - 78 * sg;
    screen->descText = screen->gui->add<engine::Text>(get_txt(app.language, "commander_hint_" + chosen),
                                                      app.fontMain, 12 * sg);
    screen->descText->setWrapWidth(panelW);
    screen->descText->setAlign(engine::TextAlign::center);
    // Hung from its top, so that a second line stays inside the panel's bottom edge.
    screen->descText->anchorY = 0;
    screen->descText->x = app.W / 2;
    screen->descText->y = app.H - 68 * sg;

    screen->light = addMarker(app, *screen, "light");
    screen->heavy = addMarker(app, *screen, "heavy");
    for (int i = 1; i <= 4; ++i) {
        const double offset = (i - 0.5) * 60 * sg;
        // A little lower than 46: the tallest hair of the faces stays below the top bar.
        addCommander(app, *screen, "l" + std::to_string(i), app.W / 2 - offset, 52 * sg);
        addCommander(app, *screen, "h" + std::to_string(i), app.W / 2 + offset, 52 * sg);
    }
    inject(app, screen, screen->buttons);
    return screen;
}

} // namespace game
