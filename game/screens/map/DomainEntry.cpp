/*
 * Builds one world-map entry from a domain row and the player's profile. worldMapGrid turns the
 * window size into steps and a scale, and addDomainEntry places the group with them, then adds the
 * picture, caption, progress lines and button. Whether the entry takes clicks comes from the stars
 * and wins in the profile, read once while the entry is built. Locking comes after the progress
 * lines because it empties them, and the hover handlers come after the button they are set on.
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

void addProgressLines(App& app, DomainEntry& entry, const Domain& domain)
{
    // The limit is three stars a map, so 4 maps give at most 12.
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
    // line3 exists only with the debug option, so each line is checked for null.
    for (const auto& line : {entry.line2, entry.line3})
        if (line) line->setText("");
}

void addHover(DomainEntry& entry, const std::string& name)
{
    // The handlers hold the caption weakly: they do nothing once the entry and its texts are gone.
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
    // Wins are compared with the number of the parent's maps: 3 of 4 keeps the child closed, 4 of
    // 4 opens it.
    return login_obj_get_wins_by_domain(app, parent->id) >= static_cast<int>(parent->maps.size());
}

std::string progressLine(const App& app, const Domain& domain)
{
    const double n = mapCount(domain);
    const double stars = login_obj_get_stars_by_domain(app, domain.id);
    // The test for no maps also keeps the division below from dividing by zero.
    if (n == 0 || stars >= 3 * n) return "";
    // Rounded down, so an unfinished domain never reads 100%: 6 stars on 3 maps give 100 * 6 / 9,
    // shown as "(66%)".
    return "(" + formatNumber(std::floor(100 * stars / (3 * n))) + "%)";
}

// Starts from the widest steps the window allows, then shortens stepY until no lower right entry
// reaches the navigation column. With sg 1 in a 1280 x 720 window, an entry at gx 2, gy 2 has its
// centre at (1120, 580) and its lower edge at 650, 14 below navTop 636. Divided by gy 2 this takes
// 7 off stepY, leaving 113, and fit falls to 0.94.
MapGrid worldMapGrid(const App& app)
{
    const double sg = app.scaleGraphics;
    MapGrid g{std::min(240 * sg, app.W / 2 - 70 * sg), std::min(120 * sg, app.H / 2 - 60 * sg), 1};
    // An entry's card and texts reach about 60 sg to each side and 70 sg below its place.
    const double navLeft = app.W - 110 * sg, navTop = app.H - 84 * sg;
    // The entries shrink with the tighter of the two steps, and never grow beyond 1.
    const auto fit = [&] { g.fit = std::min({1.0, g.stepX / (240 * sg), g.stepY / (120 * sg)}); };
    for (int round = 0; round < 4; ++round) {
        fit();
        double over = 0; // how far the lowest entry beside the navigation column reaches into it
        for (const auto& [id, d] : app.rules.domains) {
            const double x = app.W / 2 + d.gx * g.stepX, y = app.H / 2 + d.gy * g.stepY - 20 * sg;
            // A change of stepY moves an entry by gy times as much, hence the division. Entries at
            // or above the centre row are left out: a shorter step would not lift them.
            if (d.gy > 0 && x + 60 * sg * g.fit > navLeft)
                over = std::max(over, (y + 70 * sg * g.fit - navTop) / d.gy);
        }
        if (over <= 0) return g;
        g.stepY -= over;
    }
    // The last round changed stepY after fit was taken, so fit is brought up to date.
    fit();
    return g;
}

std::shared_ptr<DomainEntry> addDomainEntry(App& app, engine::Group& layer, ButtonList& buttons,
                                            const Domain& domain)
{
    const double sg = app.scaleGraphics;
    const MapGrid grid = worldMapGrid(app);
    // Windows lower than 900 shrink the picture in proportion, 720 giving 0.8; the group's own
    // scale comes on top of this.
    const double pictureFactor = std::min(app.H / 900, 1.0);
    const double fit = grid.fit;

    auto entry = layer.add<DomainEntry>();
    entry->domain = domain.id;
    entry->x = app.W / 2 + domain.gx * grid.stepX;
    entry->y = app.H / 2 + domain.gy * grid.stepY - 20 * sg;
    entry->xScale = entry->yScale = fit;
    entry->picture = addDomainPicture(app, *entry, domain.id);
    if (entry->picture.image)
        entry->picture.image->xScale = entry->picture.image->yScale = sg / 6 * pictureFactor;

    const std::string name = get_txt(app.language, domain.id);
    entry->caption = addLine(app, *entry, name, 40, 16);
    addProgressLines(app, *entry, domain);

    // Stars already won keep a domain clickable even when its parent's maps are not all won.
    entry->clickable = login_obj_get_stars_by_domain(app, domain.id) > 0 || isDomainOpen(app, domain);
    if (!entry->clickable) lock(*entry);
    entry->button = addButton(buttons, entry);
    // The radius is given in screen size, so it takes the grid's scale explicitly.
    entry->button->r = 70 * sg * fit;
    addHover(*entry, name);
    return entry;
}

} // namespace game
