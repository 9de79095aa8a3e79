/*
 * Builds one domain's group on the world map and works out whether the player may enter it.
 * addDomainEntry places the group, then adds picture, caption and progress lines, and only
 * afterwards decides on locking, because lock changes what was added before. Wins of the parent
 * open a domain, while its own stars feed the progress text. The button gets hover handlers here
 * but no click action.
 */
#include "game/screens/map/DomainEntry.h"

#include "engine/media/Effects.h"
#include "game/lib/NumberText.h"
#include "game/lib/ombrelLang.h"
#include "game/shell/App.h"
#include "game/shell/profile/Profile.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// Returned as a double so that the percentage is not cut by integer division.
double mapCount(const Domain& domain)
{
    return static_cast<double>(domain.maps.size());
}

std::shared_ptr<OutlinedText> addLine(App& app, DomainEntry& entry, const std::string& text, double y,
                                      double size)
{
    const double sg = app.scaleGraphics;
    return newOutlinedText(entry, text, 0, y * sg, app.fontMain, size * sg, 1, 0, 1);
}

// With the debug option there are two lines of plain counts; otherwise line3 stays null, which is
// why lock tests each line.
void addProgressLines(App& app, DomainEntry& entry, const Domain& domain)
{
    const double stars = login_obj_get_stars_by_domain(app, domain.id);
    const double n = mapCount(domain);
    if (app.options.options_debug) {
        const double wins = login_obj_get_wins_by_domain(app, domain.id);
        entry.line2 = addLine(app, entry, "maps: " + formatNumber(wins) + "/" + formatNumber(n), 56, 12);
        entry.line3 =
            addLine(app, entry, "stars: " + formatNumber(stars) + "/" + formatNumber(3 * n), 72, 12);
    } else {
        entry.line2 = addLine(app, entry, progressLine(app, domain), 56, 12);
    }
}

// Greys the picture and empties the progress lines of a domain the player cannot enter yet.
void lock(DomainEntry& entry)
{
    if (entry.picture.image) entry.picture.image->fillEffect = engine::makeEffect("grayscale");
    for (const auto& line : {entry.line2, entry.line3})
        if (line) line->setText("");
}

void addHover(DomainEntry& entry, const std::string& name)
{
    // The handlers hold the caption weakly but copy the name, so the original text can be put back
    // without reading it from the caption.
    std::weak_ptr<OutlinedText> caption = entry.caption;
    entry.button->onOver = [caption, name] {
        if (auto c = caption.lock()) c->setText("-" + name + "-");
    };
    entry.button->onOut = [caption, name] {
        if (auto c = caption.lock()) c->setText(name);
    };
    entry.button->hint = name;
}

} // namespace

bool isDomainOpen(const App& app, const Domain& domain)
{
    if (!domain.parent) return true;
    const Domain* parent = findDomain(app.rules, *domain.parent);
    if (!parent) return true; // a parent that is no row holds nothing back
    // A parent with four maps needs four wins; three keep the domain closed.
    return login_obj_get_wins_by_domain(app, parent->id) >= static_cast<int>(parent->maps.size());
}

std::string progressLine(const App& app, const Domain& domain)
{
    const double n = mapCount(domain);
    const double stars = login_obj_get_stars_by_domain(app, domain.id);
    // Testing n first also keeps the division below from dividing by zero.
    if (n == 0 || stars >= 3 * n) return "";
    // Rounding down keeps an unfinished domain below 100: five stars on three maps are 500 / 9,
    // shown as "(55%)".
    return "(" + formatNumber(std::floor(100 * stars / (3 * n))) + "%)";
}

std::shared_ptr<DomainEntry> addDomainEntry(App& app, engine::Group& layer, ButtonList& buttons,
                                            const Domain& domain)
{
    const double sg = app.scaleGraphics;
    // The step shrinks on narrow screens so that gx = 1 stays 70 * sg from the edge: with W = 800
    // and sg = 2 it is 260 rather than 480. stepY does the same for the height.
    const double stepX = std::min(240 * sg, app.W / 2 - 70 * sg);
    const double stepY = std::min(120 * sg, app.H / 2 - 60 * sg);
    // Pictures shrink on screens lower than 900, to half size at 450, and are not enlarged on
    // higher ones.
    const double pictureFactor = std::min(app.H / 900, 1.0);

    auto entry = layer.add<DomainEntry>();
    entry->domain = domain.id;
    entry->x = app.W / 2 + domain.gx * stepX;
    entry->y = app.H / 2 + domain.gy * stepY - 20 * sg;
    entry->picture = addDomainPicture(app, *entry, domain.id);
    if (entry->picture.image)
        entry->picture.image->xScale = entry->picture.image->yScale = sg / 6 * pictureFactor;

    const std::string name = get_txt(app.language, domain.id);
    entry->caption = addLine(app, *entry, name, 40, 16);
    addProgressLines(app, *entry, domain);

    // Own stars are enough, so a domain already played stays open even if its parent lacks wins.
    entry->clickable = login_obj_get_stars_by_domain(app, domain.id) > 0 || isDomainOpen(app, domain);
    if (!entry->clickable) lock(*entry);
    entry->button = addButton(buttons, entry);
    entry->button->r = 70 * sg;
    addHover(*entry, name);
    return entry;
}

} // namespace game
