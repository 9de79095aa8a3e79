// One spell's column of the armory: icon and name, charges bar, and the two-by-two upgrade cells.

#include "engine/display/Circle.h"
#include "engine/display/Image.h"
#include "engine/display/Line.h"
#include "engine/display/Rect.h"
#include "game/lib/HintBar.h"
#include "game/lib/ombrelLang.h"
#include "game/screens/armory/ArmoryShop.h"
#include "game/screens/armory/screenArmory.h"
#include "game/shell/App.h"
#include "game/shell/gui/GuiImages.h"
#include "game/shell/rules/Progression.h"
#include "game/shell/tv/TvPanel.h"

#include <cmath>

namespace game {

namespace {

// Units before scaleGraphics; cells of 42 on a pitch of 46 leave a gap of 4.
constexpr double kBarWidth = 90, kBarHeight = 20, kCellPitch = 46, kCellSize = 42;

// Does nothing for a null holder or one without a picture, so callers need not test whether the
// file was found.
void tint(const std::shared_ptr<engine::Group>& holder, float r, float g, float b)
{
    if (auto picture = holder ? pictureOf(*holder) : nullptr) picture->setFillColor(r, g, b);
}

// The picture in a holder, or null (and no holder) when the file is missing.
std::shared_ptr<engine::Group> picture(App& app, engine::Group& parent, const std::string& path, double scale)
{
    auto holder = placeImage(app, parent, path, 0, 0, scale);
    if (pictureOf(*holder)) return holder;
    // The holder joins the parent before it is known whether the file loads, so an empty one has
    // to be taken out again.
    holder->removeSelf();
    return nullptr;
}

void addSpellIcon(App& app, ArmoryColumn& column)
{
    const double sg = app.scaleGraphics;
    column.icon = picture(app, *column.group, "image/ico/" + column.spell + ".png", sg / 2);
    if (column.icon) return;
    // column.icon stays null beside this disc, so the hover tint leaves the disc grey.
    auto disc = column.group->add<engine::Circle>(12 * sg);
    disc->setFillColor(0.1f, 0.1f, 0.1f);
}

void addSpellZone(App& app, screenArmory& screen, const std::shared_ptr<ArmoryColumn>& column)
{
    const double sg = app.scaleGraphics;
    auto zone = column->group->add<engine::Rect>(90 * sg, 48 * sg);
    zone->y = -8 * sg;
    zone->alpha = 0; // only a hit area
    column->zone = addButton(screen.buttons, zone);
    column->zone->w = 90 * sg;
    column->zone->h = 48 * sg;
    column->zone->hint = spellHint(app, column->spell);

    // The handlers hold weak pointers so that a button does not keep its column or the TV panel
    // alive.
    std::weak_ptr<ArmoryColumn> weak = column;
    std::weak_ptr<TvPanel> tv = screen.tv;
    const auto play = [weak, tv] {
        auto c = weak.lock();
        auto panel = tv.lock();
        if (c && panel) panel->act(c->spell);
    };
    const auto light = [weak](float level) {
        auto c = weak.lock();
        if (!c) return;
        // The caller must have set column->name before the pointer can reach the zone. Level 0
        // gives green (0, 1, 0) and level 1 gives white again.
        c->name->setFillColor(level, 1, level);
        tint(c->icon, level, 1, level);
    };
    column->zone->onOver = [&app, weak, play, light] {
        // The hint is rebuilt at each hover, since its numbers can have changed after the column
        // was made.
        if (auto c = weak.lock()) c->zone->hint = spellHint(app, c->spell);
        light(0);
        play();
    };
    column->zone->onOut = [light] { light(1); };
    column->zone->act = play;
}

void addDecorLines(App& app, engine::Group& group)
{
    const double sg = app.scaleGraphics;
    // The two lines mirror each other, from 16 to 50 units on either side, and leave the middle
    // free for the icon.
    for (double side : {1.0, -1.0}) {
        auto line =
            group.add<engine::Line>(engine::Point{16 * sg * side, 0}, engine::Point{50 * sg * side, 0});
        line->strokeWidth = 1 * sg;
    }
}

void addChargesBar(App& app, screenArmory& screen, const std::shared_ptr<ArmoryColumn>& column)
{
    const double sg = app.scaleGraphics;
    ChargesBar& bar = column->bar;
    bar.group = column->group->add<engine::Group>();
    bar.group->y = 40 * sg;
    auto label = bar.group->add<engine::Text>(get_txt(app.language, "charges"), app.fontMain, 10 * sg);
    label->y = -18 * sg;
    auto tip = bar.group->add<engine::Rect>(6 * sg, 10 * sg);
    // Centred on the frame's right end at 45 units, so half of its 6 units stick out like the tip
    // of a battery.
    tip->x = kBarWidth / 2 * sg;
    tip->strokeWidth = 2 * sg;
    auto frame = bar.group->add<engine::RoundedRect>(kBarWidth * sg, kBarHeight * sg, 3 * sg);
    frame->setFillColor(0, 0, 0);
    frame->strokeWidth = 2 * sg;
    // The segments have a group of their own, so drawChargesBar can empty it without touching the
    // label or frame.
    bar.segments = bar.group->add<engine::Group>();

    bar.button = addButton(screen.buttons, bar.group);
    bar.button->w = kBarWidth * sg;
    bar.button->h = kBarHeight * sg;
    std::weak_ptr<ArmoryColumn> weak = column;
    // The pointer often reaches the bar from the spell's name within one frame; the bar has no
    // hint, and the name's would stay up over it (a hintless button keeps the last hint).
    bar.button->onOver = [&app, weak] {
        if (app.hints) app.hints->removeHint("map");
        // The overlay is looked up at the time of the event: drawChargesBar replaces it at each
        // redraw and leaves it null when the bar is full.
        if (auto c = weak.lock(); c && c->bar.overlay) c->bar.overlay->isVisible = true;
    };
    bar.button->onOut = [weak] {
        if (auto c = weak.lock(); c && c->bar.overlay) c->bar.overlay->isVisible = false;
    };
    bar.button->act = [&app, weak] {
        auto c = weak.lock();
        if (!c) return;
        // The result is not needed: after a refusal the redraw shows the unchanged charges.
        refillCharges(app, c->spell);
        drawChargesBar(app, c->spell, c->bar);
    };
    drawChargesBar(app, column->spell, bar);
}

void addUpgradeCell(App& app, screenArmory& screen, const std::shared_ptr<ArmoryColumn>& column,
                    engine::Group& upgrades, const SpellSkill& upgrade, std::size_t k)
{
    const double sg = app.scaleGraphics;
    // The handlers below keep the cell's index instead of this reference, which a later
    // emplace_back may invalidate.
    UpgradeCell& cell = column->cells.emplace_back();
    cell.upgrade = upgrade;
    cell.group = upgrades.add<engine::Group>();
    const double kk = static_cast<double>(k);
    // k counts from 1. Cells 1 and 2 sit at -23 and 23 units in the first row, and cells 3 and 4
    // at the same places in the second: 3 - 3.5 = -0.5, times 46 is -23.
    cell.group->x = (k <= 2 ? kk - 1.5 : kk - 3.5) * kCellPitch * sg;
    cell.group->y = (k <= 2 ? 1 : 2) * kCellPitch * sg;

    tint(placeImage(app, *cell.group, "image/skills/_bg.png", 0, 0, sg / 2), 0.5f, 0.5f, 0.5f);
    cell.icon = picture(app, *cell.group, "image/skills/" + upgrade.tag + ".png", sg / 2);
    // The substitute gives the cell a holder in any case, so the hover handlers have something to
    // pass to tint.
    if (!cell.icon) cell.icon = placeImage(app, *cell.group, "image/skills/armor.png", 0, 0, sg / 2);
    tint(placeImage(app, *cell.group, "image/skills/_num.png", 12 * sg, 16 * sg, sg / 2), 0.5f, 0.5f, 0.5f);
    // The "/4" here and in the click handler repeats kUpgradePointsMax and has to change with it.
    const std::string points = std::to_string(upgradePoints(app, upgrade)) + "/4";
    cell.badge =
        app.ombrelText.newOutlinedText(*cell.group, points, 12 * sg, 17 * sg, app.fontMain, 10 * sg, 1, 0);

    cell.button = addButton(screen.buttons, cell.group);
    cell.button->w = cell.button->h = kCellSize * sg;
    cell.button->hint = upgradeHint(app, upgrade);
    std::weak_ptr<ArmoryColumn> weak = column;
    const std::size_t index = column->cells.size() - 1;
    cell.button->onOver = [weak, index] {
        if (auto c = weak.lock()) tint(c->cells[index].icon, 0, 1, 0);
    };
    cell.button->onOut = [weak, index] {
        if (auto c = weak.lock()) tint(c->cells[index].icon, 1, 1, 1);
    };
    cell.button->act = [&app, weak, index] {
        auto c = weak.lock();
        if (!c) return;
        UpgradeCell& bought = c->cells[index];
        // A refused purchase leaves the badge, the bar and the hint as they are.
        if (!buyUpgradePoint(app, bought.upgrade)) return;
        bought.badge->setText(std::to_string(upgradePoints(app, bought.upgrade)) + "/4");
        // The bar is redrawn because a point may alter the spell's charges or their maximum; the
        // hint follows because the next point has another price.
        drawChargesBar(app, c->spell, c->bar);
        bought.button->hint = upgradeHint(app, bought.upgrade);
    };
}

} // namespace

std::shared_ptr<ArmoryColumn> addSpellColumn(App& app, screenArmory& screen, const std::string& spell,
                                             double x, double y)
{
    const double sg = app.scaleGraphics;
    auto column = std::make_shared<ArmoryColumn>();
    column->spell = spell;
    column->group = screen.content->add<engine::Group>();
    column->group->x = x;
    column->group->y = y;

    addSpellIcon(app, *column);
    column->name = column->group->add<engine::Text>(get_txt(app.language, spell), app.fontMain, 14 * sg);
    column->name->y = -22 * sg;
    addSpellZone(app, screen, column);
    addDecorLines(app, *column->group);
    addChargesBar(app, screen, column);

    auto upgrades = column->group->add<engine::Group>();
    upgrades->y = 50 * sg;
    auto label = upgrades->add<engine::Text>(get_txt(app.language, "upgrades"), app.fontMain, 10 * sg);
    label->y = 18 * sg;
    std::size_t k = 0;
    // Only upgrades whose tar is this spell advance k, so the cells stay without gaps however the
    // rules order them.
    for (const SpellSkill& upgrade : app.rules.spells_skills)
        if (upgrade.tar == spell) addUpgradeCell(app, screen, column, *upgrades, upgrade, ++k);
    return column;
}

void drawChargesBar(App& app, const std::string& spell, ChargesBar& bar)
{
    const double sg = app.scaleGraphics;
    while (bar.segments->numChildren() > 0) bar.segments->removeAt(0);
    // The old overlay has just left the segments; dropping the pointer keeps the hover handlers
    // off a detached group when the function returns early.
    bar.overlay.reset();
    const double c = get_spell_attr(app, spell, "charges");
    const double m = get_spell_attr(app, spell, "chargesmax");
    // Keeps a zero maximum out of the division below; written as a negation, it also refuses NaN.
    if (!(m > 0 && c >= 0)) return;
    // Whole widths keep the segments even. With sg 1 and a maximum of 4, 86 / 4 = 21.5 becomes 21:
    // each segment is 19 wide, with centres at -31.5, -10.5, 10.5 and 31.5.
    const double w = std::floor((kBarWidth * sg - 4 * sg) / m);
    // Segment i (from 1), white when held, green when missing.
    const auto segment = [&](engine::Group& into, double i, bool held) {
        auto s = into.add<engine::RoundedRect>(w - 2 * sg, 15 * sg, 1);
        s->x = (i - 0.5 - m / 2) * w;
        const float rb = held ? 1.0f : 0.0f;
        s->setFillColor(rb, 1, rb);
    };
    // A fractional count shows its whole part as held: with 2.5 of 4, segments 1 and 2 are white
    // and the overlay starts at floor(2.5) + 1 = 3.
    for (double i = 1; i <= std::min(c, m); ++i) segment(*bar.segments, i, true);
    if (c >= m) return;

    bar.overlay = bar.segments->add<engine::Group>();
    for (double i = std::floor(c) + 1; i <= m; ++i) segment(*bar.overlay, i, false);
    // The text repeats kRefillPrice and has to change with it.
    auto price = app.ombrelText.newOutlinedText(*bar.overlay, "20", 6 * sg, 0, app.fontMain, 12 * sg, 1, 0);
    price->x -= price->width() / 2;
    placeImage(app, *bar.overlay, "image/ico/energy.png", 12 * sg, 0, sg / 3);
    // The redraw replaces the overlay that the hover handlers had shown or hidden, so the new one
    // takes its visibility from the button's _selected.
    bar.overlay->isVisible = bar.button && bar.button->_selected;
}

} // namespace game
