// The commander card and the host's window slot and skills summary.

#include "game/screens/commander/CommanderCard.h"

#include "engine/Log.h"
#include "engine/display/MaskedGroup.h"
#include "engine/display/Rect.h"
#include "game/lib/NumberText.h"
#include "game/lib/ombrel.h"
#include "game/lib/ombrelHelper.h"
#include "game/lib/ombrelLang.h"
#include "game/screens/commander/CommanderShop.h"
#include "game/shell/App.h"
#include "game/shell/director/Navigation.h"
#include "game/shell/gui/Background.h"
#include "game/shell/gui/GuiImages.h"
#include "game/shell/rules/Scenes.h"

#include <cmath>
#include <filesystem>

namespace game {

namespace {

// x and y give the rectangle's centre, and one grey value serves all three colour channels.
std::shared_ptr<engine::Rect> addRect(engine::Group& parent, double w, double h, double x, double y,
                                      float grey, float alpha)
{
    auto r = parent.add<engine::Rect>(w, h);
    r->x = x;
    r->y = y;
    r->setFillColor(grey, grey, grey, alpha);
    return r;
}

std::shared_ptr<engine::Text> addText(App& app, engine::Group& parent, const std::string& text, double x,
                                      double y, double size)
{
    auto t = parent.add<engine::Text>(text, app.fontMain, size);
    t->x = x;
    t->y = y;
    return t;
}

// The picture in a holder, or null (and no holder) when the file is missing.
std::shared_ptr<engine::Group> optionalPicture(App& app, engine::Group& parent, const std::string& path,
                                               double x, double y, double scale)
{
    // The file is checked before loading, and the holder is checked again afterwards, so a caller
    // that gets a result can rely on pictureOf being non-null.
    if (!std::filesystem::exists(app.resourcesDir / path)) return nullptr;
    auto holder = placeImage(app, parent, path, x, y, scale);
    if (pictureOf(*holder)) return holder;
    holder->removeSelf();
    return nullptr;
}

// Header measures shared by the steps that build the card. cellW starts at zero and is set by
// addHeader, so the flag and title can be placed only after that.
struct CardLayout
{
    double sg, headerH, headerY, cellW;
};

// Draws the flag's coloured cell and the title band beside it, and stores the cell's width in the
// layout. The flag is created first, at the origin, because its width decides the cell's;
// show_commander_card moves it into place later.
void addHeader(App& app, CommanderCard& card, const Commander* row, CardLayout& l)
{
    const double sg = l.sg;
    card.flag = placeImage(app, card, "image/flags/" + card.id + ".png", 0, 0, sg / 8);
    double flagWidth = 0;
    if (auto picture = pictureOf(*card.flag)) flagWidth = picture->width() * sg / 8;
    // At sg 1 a flag picture 240 wide is drawn 30 wide and gets a cell of 31; without a picture
    // the minimum of 22 applies.
    l.cellW = std::max(22 * sg, std::ceil(flagWidth) + 1);
    auto cell = addRect(card, l.cellW - 1 * sg, l.headerH - 1 * sg, -200 * sg + l.cellW / 2, l.headerY, 1, 1);
    // A card whose id has unit stats but no commander row keeps the white cell.
    if (row) {
        const Colour& c = row->colour;
        cell->setFillColor(static_cast<float>(c.c1), static_cast<float>(c.c2), static_cast<float>(c.c3));
    }
    // Cell and band together span the card's 400 units with a gap of one. With cellW 31 the cell
    // ends at -169.5 and the band runs from -168.5 to 199.5.
    addRect(card, 400 * sg - l.cellW - 1 * sg, l.headerH - 1 * sg, l.cellW / 2, l.headerY, 0.4f, 0.6f);
}

// The portrait is a child of the masked group, so whatever reaches past the rectangle mask is cut
// off.
void addPortrait(App& app, CommanderCard& card, double sg)
{
    auto clip = card.add<engine::MaskedGroup>();
    clip->x = -102 * sg;
    clip->setMask(app.imageFiles.load(app.resourcesDir / "image/masks/rect.png"));
    clip->setProperty("maskScaleX", 2.5 * sg);
    clip->setProperty("maskScaleY", 4 * sg);
    card.portrait = newImage(app, *clip, "image/leaders/" + card.id + ".png");
    card.portrait->y = 76 * sg;
    card.portrait->xScale = card.portrait->yScale = sg * app.leadersScale / 4;
}

// Adds nothing when the id has no unit stats. The places form two rows of two, so statLines must
// return at most four lines.
void addStatLines(App& app, CommanderHost& host, CommanderCard& card, double fontSize, double sg)
{
    const UnitStats* unit = findUnitStats(app.rules, card.id);
    if (!unit) return;
    const engine::Point centres[] = {
        {28 * sg, -50 * sg}, {132 * sg, -50 * sg}, {28 * sg, -30 * sg}, {132 * sg, -30 * sg}};
    std::size_t k = 0;
    for (const StatLine& line : statLines(*unit, card.level)) {
        const engine::Point at = centres[k++];
        auto text =
            addText(app, card, get_txt(app.language, line.stat) + ": " + line.value, at.x, at.y, fontSize);
        // The button exists for its hint and gets no action. Its width is the text's measured
        // width, so the hover area follows the translated wording.
        auto button = addButton(host.buttons, text);
        button->w = text->width();
        button->h = 16 * sg;
        button->hint = get_txt(app.language, line.stat + "_hint");
        card.stats.push_back(text);
    }
}

// Must run after the ability cells are made, because their number is read here.
void addScenesStrip(App& app, CommanderHost& host, CommanderCard& card, double sg)
{
    auto strip = card.add<engine::Group>();
    const double cellsCounted = static_cast<double>(card.cells.size());
    int shown = 0;
    for (int n = 1; n <= 9; ++n) {
        const auto found = sceneThumbnail(app, card.id, n);
        // A missing number is skipped and does not end the search, so later thumbnails still
        // appear, each at the offset of its own number.
        if (!found) continue;
        ++shown;
        auto thumb = strip->add<engine::Group>();
        thumb->x = n * 68 * sg;
        thumb->y = 94 * sg;
        auto picture =
            thumb->add<engine::Image>(app.imageFiles.load(app.resourcesDir / (found->name + found->ext)));
        picture->xScale = picture->yScale = sg / 12;
        picture->setMask(app.imageFiles.load(app.resourcesDir / "scenes/4x3.png"));
        if (auto* mask = picture->mask()) mask->maskScaleX = mask->maskScaleY = 10;

        // Stays empty for an unlocked scene. Only numbers 1 and 2 have a condition; the others are
        // open as soon as their thumbnail is found.
        std::optional<double> progress;
        if (n == 1 && card.level < 5) progress = card.level / 5;
        if (n == 2 && cellsCounted < 50) progress = cellsCounted / 50;
        auto button = addButton(host.buttons, thumb);
        button->w = 80 * sg;
        button->h = 60 * sg;
        if (progress) {
            picture->fillEffect = engine::makeEffect("sepia", {{"intensity", 1}});
            placeImage(app, *thumb, "scenes/lock.png", 0, 0, sg / 2);
            // Rounding down keeps a locked scene from ever reading 100%. Five cells give 5 / 50,
            // shown as 10%.
            button->hint =
                get_txt(app.language, "locked") + ": " + formatNumber(std::floor(*progress * 100)) + "%";
        } else {
            button->hint = get_txt(app.language, "scene") + " #" + std::to_string(n);
            // Name and extension are copied, since the thumbnail record ends with this pass of the
            // loop. A locked scene gets no action at all.
            button->act = [&app, name = found->name, ext = found->ext, id = card.id, n] {
                show_scene(app, name, ext, id, std::to_string(n));
            };
        }
        card.scenes.push_back(button);
    }
    strip->x = -(shown - 1.5) * 68 * sg / 2;
}

} // namespace

// params may be null; highlighted then keeps its default.
CommanderHost::CommanderHost(App& a, HostVariant v, const ScreenParams* params) : app(a), variant(v)
{
    if (params) highlighted = params->commander;
}

// Works only while a shared_ptr owns the host, so it cannot be used from a constructor;
// shared_from_this would throw there.
std::shared_ptr<CommanderHost> CommanderHost::self()
{
    return std::static_pointer_cast<CommanderHost>(shared_from_this());
}

// The window can leave the display tree while wndmc still points to it, so the pointer alone does
// not prove that it is open.
bool CommanderHost::windowOpen() const
{
    return wndmc && !wndmc->removed();
}

// Closes whichever window holds the slot, a card or the flag picker. It can be called with nothing
// open, since each step copes with an empty pointer, and callers use it that way before opening a
// window.
void CommanderHost::close_wnd()
{
    if (wndmc) wndmc->removeSelf();
    wndmc.reset();
    card.reset();
    // The barrack's cells write on the card, which is gone.
    if (variant == HostVariant::barrack) {
        nameText.reset();
        descText.reset();
    }
    showPanelTexts(true);
}

// The headquarters' panel texts lie where the card's buttons stand: they hide while it is open.
void CommanderHost::showPanelTexts(bool shown)
{
    // In the barrack the same two pointers refer to texts on the card itself, which must stay
    // visible.
    if (variant != HostVariant::headquarters) return;
    for (const auto& text : {nameText, descText})
        if (text) text->isVisible = shown;
}

// Has to come before the host's other layers are added, because the rectangle covers the whole
// screen.
void addHostBackground(CommanderHost& host)
{
    App& app = host.app;
    addRect(host, app.W, app.H, app.W / 2, app.H / 2, 0.15f, 1);
    add_hexes_background(app, host);
}

// Needs host.gui to exist. The variant decides only the fourth button.
void addNavigation(CommanderHost& host)
{
    App& app = host.app;
    const double sg = app.scaleGraphics;
    const double x = app.W - 60 * sg;
    // Rows are counted upwards from the bottom edge: at sg 1 row 0 is 30 above it and row 3 is 96.
    const auto y = [&](int k) { return app.H - 30 * sg - k * 22 * sg; };
    addBtn(
        app, *host.gui, x, y(0), "menu", [&app] { show_menu(app); }, &host.buttons);
    addBtn(
        app, *host.gui, x, y(1), "armory", [&app] { show_armory(app); }, &host.buttons);
    addBtn(
        app, *host.gui, x, y(2), "map", [&app] { show_map(app); }, &host.buttons);
    // Each of the two leads to the other: nothing else in a default build reaches the barrack.
    if (host.variant == HostVariant::headquarters)
        addBtn(
            app, *host.gui, x, y(3), "barrack", [&app] { show_barrack(app); }, &host.buttons);
    else
        addBtn(
            app, *host.gui, x, y(3), "headquarters", [&app] { show_hq(app); }, &host.buttons,
            commanders_ready_to_levelup(app));
    host.actRight = [&app] { show_map(app); };
}

// The break goes before each entry except the first, so the text never ends in an empty line. No
// skills give an empty text, which clears the old summary.
std::string skillsSummaryText(const Skills& skills)
{
    std::string text;
    // LF alone, on purpose, not CR LF: the text renderer breaks lines at LF and would draw a CR
    // as a missing glyph.
    for (const auto& [name, value] : skills)
        text += (text.empty() ? "" : "\n") + name + ": +" + formatNumber(value);
    return text;
}

// The caller passes y already scaled. With both anchors at zero the text grows right and down from
// its corner as calcSkills adds lines.
std::shared_ptr<engine::Text> addSkillsSummary(App& app, engine::Group& parent, double y)
{
    auto text = addText(app, parent, "", 4 * app.scaleGraphics, y, 8 * app.scaleGraphics);
    text->anchorX = text->anchorY = 0;
    text->setAlign(engine::TextAlign::left);
    return text;
}

// Skills are recalculated on every call, so call it after the choice or level has changed. The
// result is returned even when the host has no summary.
Skills CommanderHost::calcSkills()
{
    Skills skills = commanders_calc_skills(app, false);
    if (summary) summary->setText(skillsSummaryText(skills));
    return skills;
}

// Builds the card from nothing on each call, so calling it again with the same id is how a card is
// refreshed after an upgrade. Later children cover earlier ones, which makes the order of the
// steps below the drawing order.
void CommanderHost::show_commander_card(const std::string& id)
{
    close_wnd();
    const double sg = app.scaleGraphics;
    const UnitStats* unit = findUnitStats(app.rules, id);
    const Commander* row = findCommander(app.rules, id);
    // Either record is enough to show a card. With neither, the previous window is already closed
    // and none replaces it.
    if (!unit && !row) {
        engine::log("show_commander_card: no commander " + id);
        return;
    }
    showPanelTexts(false);
    std::weak_ptr<CommanderHost> weak = self();
    auto c = std::make_shared<CommanderCard>();
    // card and wndmc share one object: the first gives access to its fields, the second fills the
    // window slot. close_wnd releases both.
    card = c;
    wndmc = c;
    gui->insert(c);
    c->id = id;
    c->level = commanderLevel(app, id);
    c->xp = commanderXp(app, id);
    c->xpMax = xp_get_max(c->level);
    // The check above guarantees that row is set whenever unit is null.
    c->kind = unit ? unit->itype : row->itype;
    c->x = app.W / 2;
    c->y = app.H / 2 - 10 * sg;

    // The card stands 10 units above the screen's centre, so this full-screen shade is moved down
    // by 10 to cover the screen exactly.
    addRect(*c, app.W, app.H, 0, 10 * sg, 0.2f, 0.8f);
    addRect(*c, 400 * sg - 1 * sg, 250 * sg - 1 * sg, 0, 0, 0.4f, 0.6f);
    // The body is 250 units high, so its top is at -125 and the header is centred half its own
    // height above that.
    CardLayout l{sg, WINDOWS_TOP_H * sg, -125 * sg - WINDOWS_TOP_H * sg / 2, 0};
    addHeader(app, *c, row, l);
    if (const auto domain = domainLedBy(app, id)) {
        // The scale of 1 is only provisional: a picture 1000 wide ends up at 0.4 * sg.
        c->backdrop = optionalPicture(app, *c, "image/domains_big/" + *domain + ".png", 0, 0, 1);
        // Fitted to the body's width on purpose, not drawn at half scale: the domain pictures are
        // drawn large enough for the story's full-screen backdrop and would overflow the card.
        if (c->backdrop)
            c->backdrop->xScale = c->backdrop->yScale = 400 * sg / pictureOf(*c->backdrop)->width();
    }
    // The flag was added before its cell, the band and the backdrop, so it has to be raised above
    // them.
    c->toFront(c->flag.get());
    c->flag->x = -200 * sg + l.cellW / 2;
    c->flag->y = l.headerY;
    addPortrait(app, *c, sg);
    // The font's line box is taller than the band and its glyphs sit low in it: a little smaller
    // and raised, the descenders of a Cyrillic name stay inside the band.
    const double titleSize = 0.9 * WINWODS_TOP_FONT_SIZE * sg;
    c->title = addText(app, *c, get_txt(app.language, "commander_name_" + id), l.cellW / 2,
                       l.headerY - 0.1 * titleSize, titleSize);

    const double fontSize = std::ceil(14 * sg);
    c->levelLine = addText(app, *c,
                           get_txt(app.language, "infantry_" + c->kind) + " " + get_txt(app.language, "lvl") +
                               " " + formatNumber(c->level),
                           80 * sg, -100 * sg, fontSize);
    // Decides both the text of the experience line and whether an upgrade button is offered.
    const bool ready = c->xp >= c->xpMax;
    c->xpLine = addText(app, *c,
                        ready ? get_txt(app.language, "ready_exc")
                              : get_txt(app.language, "xp") + ": " + formatNumber(c->xp) + "/" +
                                    formatNumber(c->xpMax),
                        80 * sg, -80 * sg, fontSize);
    addStatLines(app, *this, *c, fontSize, sg);

    if (variant == HostVariant::barrack) {
        // Empty until an ability cell is hovered.
        nameText = addText(app, *c, "", 80 * sg, 40 * sg, 14 * sg);
        descText = addText(app, *c, "", 80 * sg, 56 * sg, 12 * sg);
        const double n = row ? static_cast<double>(row->active.size() + row->passive.size()) : 0;
        // Centres the row of cells on x = 80: three cells stand at 32, 80 and 128 at sg 1.
        c->cells = addAbilityCells(*this, *c, id, c->level, [sg, n](std::size_t i) {
            return engine::Point{80 * sg + (static_cast<double>(i) - (n - 1) / 2) * 48 * sg, 0};
        });
    }

    int k = 0;
    // Each call takes the next slot, so call it once per button. At sg 1 the slots are 136.5,
    // 158.5 and 180.5, and a button that is left out leaves no gap.
    const auto buttonY = [&] { return (250 * sg - 1 * sg) / 2 + 12 * sg + (k++) * 22 * sg; };
    // Compared within the card's own kind, so the light choice has no effect on a heavy
    // commander's card.
    const std::string chosen = c->kind == "heavy" ? app.login_obj.heavy.value_or("") : app.login_obj.light;
    if (variant == HostVariant::barrack && chosen != id)
        c->enlist = addBtn(
            app, *c, 0, buttonY(), "enlist",
            [&app = app, weak, id, kind = c->kind] {
                auto h = weak.lock();
                if (!h) return;
                // The choice is stored first, because calcSkills works from the stored commanders.
                // The local h keeps the host alive while its window is being removed.
                chooseCommander(app, id, kind);
                if (h->onEnlist) h->onEnlist(id, kind);
                h->close_wnd();
                h->calcSkills();
            },
            &buttons);
    if (ready) {
        c->upgrade = addBtn(
            app, *c, 0, buttonY(), "upgrade",
            [&app = app, weak, id, level = c->level, xp = c->xp] {
                auto h = weak.lock();
                // Level and experience are the values the card was built with. If the purchase is
                // refused, the card stays as it is.
                if (!h || !buyLevelUp(app, id, level, xp)) return;
                // Reopening the card shows the new level, price and experience.
                h->show_commander_card(id);
                if (h->variant == HostVariant::headquarters)
                    show_hq(app);
                else
                    h->calcSkills();
            },
            &buttons);
        c->upgrade->button->hint = formatNumber(levelUpPrice(c->level)) + " " + get_txt(app.language, "gold");
    }
    c->close = addBtn(
        app, *c, 0, buttonY(), "close",
        [weak] {
            if (auto h = weak.lock()) h->close_wnd();
        },
        &buttons);

    // Comes last because the strip reads the number of ability cells added above.
    if (app.options.options_adult) addScenesStrip(app, *this, *c, sg);
}

} // namespace game
