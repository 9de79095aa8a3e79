// The commander faces and the ability cells of the barrack and the headquarters.

#include "engine/runtime/Runtime.h"
#include "game/lib/NumberText.h"
#include "game/lib/ombrelHelper.h"
#include "game/lib/ombrelLang.h"
#include "game/screens/commander/CommanderCard.h"
#include "game/screens/commander/CommanderShop.h"
#include "game/shell/App.h"
#include "game/shell/gui/GuiImages.h"
#include "game/shell/profile/Profile.h"

namespace game {

namespace {

// A null holder, or one whose picture did not load, is left alone; the hover handlers rely on
// this, since a cell without an icon keeps a null pointer.
void tint(const std::shared_ptr<engine::Group>& holder, float r, float g, float b)
{
    if (auto picture = holder ? pictureOf(*holder) : nullptr) picture->setFillColor(r, g, b);
}

// Grey from the start, turning to full colour after a second, then a blink; the face stays at
// half opacity.
void highlight(App& app, const std::shared_ptr<engine::Image>& image)
{
    // The grey starting state is set before the runtime check, so without a runtime the face
    // simply stays grey at half opacity.
    image->alpha = 0.5;
    image->fillEffect = engine::makeEffect("saturate", {{"intensity", 0}});
    if (!app.runtime) return;
    engine::Runtime& runtime = *app.runtime;
    std::weak_ptr<engine::Image> weak = image;
    // The transition outlives this call, so its current value sits in shared storage that both the
    // getter and the setter below keep alive.
    auto intensity = std::make_shared<double>(0);
    engine::TransitionOptions o;
    o.delay = 1000;
    o.time = 1000;
    o.easing = engine::easing::outQuad;
    // The face may have left the screen during the two seconds, so it is looked up again and
    // skipped once removed.
    o.onComplete = [&runtime, weak] {
        if (auto face = weak.lock(); face && !face->removed()) transitionBlink(runtime, face);
    };
    // The tween runs through a getter and a setter because the effect is an object built anew for
    // each value between 0 and 1, not a plain number on the image.
    runtime.transitions().to([intensity] { return *intensity; },
                             [weak, intensity](double v) {
                                 *intensity = v;
                                 if (auto face = weak.lock())
                                     face->fillEffect = engine::makeEffect("saturate", {{"intensity", v}});
                             },
                             1, o, image);
}

// Marker and flame sit 20 units right of and above the face centre. Without a particle system only
// the marker appears and `flame` stays null, which the click handler checks.
void addLevelUpMarker(App& app, CommanderHost& host, CommanderFace& face, double x, double y)
{
    const double sg = app.scaleGraphics;
    face.marker = placeImage(app, *host.gui, "image/ico/lvlup.png", x + 20 * sg, y - 20 * sg, sg / 2);
    if (!app.particles) return;
    face.flame = app.particles->newEmitter("big_orange_flame.json");
    face.flame->x = x + 20 * sg;
    face.flame->y = y - 20 * sg;
    engine::EmitterSettings& s = face.flame->settings;
    // The variance covers the full circle and gravity is zero, so sparks spread evenly in every
    // direction instead of rising or falling.
    s.angle = 360;
    s.angleVariance = 360;
    s.speed = 30 * sg;
    s.speedVariance = 5 * sg;
    s.gravityx = s.gravityy = 0;
    s.particleLifespan = 0.2 * sg;
    s.particleLifespanVariance = 0.05 * sg;
    s.sourcePositionVariancex = s.sourcePositionVariancey = 5;
    // Behind everything else of the layer.
    host.gui->insert(0, face.flame);
}

std::string faceMask(HostVariant variant)
{
    return variant == HostVariant::barrack ? "image/faces/rect.png" : "image/faces/rect_bot3.png";
}

} // namespace

double AbilityCell::price() const
{
    // Priced from this cell's own count, which the click handler keeps in step with the profile: 3
    // points give 100 + 50 * 3 = 250.
    return abilityPrice(points);
}

bool AbilityCell::priceShown(HostVariant variant) const
{
    // At level 1 with 0 points the headquarters names the price and the barrack does not. This
    // governs the text only; the click handler does not consult it.
    const bool below = static_cast<double>(points) < level;
    return variant == HostVariant::barrack ? below && level > 1 : below;
}

std::shared_ptr<CommanderFace> addCommanderFace(CommanderHost& host, const std::string& id, double x,
                                                double y)
{
    App& app = host.app;
    const double sg = app.scaleGraphics;
    auto face = std::make_shared<CommanderFace>();
    face->id = id;
    face->group = placeImage(app, *host.gui, "image/faces/" + id + ".png", x, y, sg / 4);
    face->image = pictureOf(*face->group);
    // Appended before the availability check, so the host's list also holds darkened faces, whose
    // `button` is null. Code walking the list has to test for that.
    host.faces.push_back(face);
    if (face->image) {
        face->image->setMask(app.imageFiles.load(app.resourcesDir / faceMask(host.variant)));
        if (auto* mask = face->image->mask())
            mask->maskScaleX = mask->maskScaleY = host.variant == HostVariant::barrack ? 2.5 : 1.4;
    }

    if (!commanderAvailable(app, id)) {
        // The dark fill is all an unavailable face gets: returning here leaves it without button,
        // hint, highlight or marker.
        if (face->image) face->image->setFillColor(0, 0, 0, 0.7f);
        return face;
    }
    if (face->image && host.highlighted == id) highlight(app, face->image);

    face->button = addButton(host.buttons, face->group);
    face->button->r = 40 * sg;
    face->button->hint = get_txt(app.language, "commander_name_" + id);
    // The host owns the button list and the buttons own these callbacks, so a strong pointer would
    // form a cycle and keep the host alive. The host must already be owned by a shared pointer
    // when this runs.
    std::weak_ptr<CommanderHost> weakHost = host.self();
    // Evaluated on demand rather than stored, so faces go dead as soon as a card or picker opens
    // and revive when it closes. A vanished host counts as disabled.
    face->button->disabledWhen = [weakHost] {
        auto h = weakHost.lock();
        return !h || h->windowOpen();
    };
    // Readiness is tested once, while the face is built; experience gained later does not add a
    // marker to an existing face.
    if (readyToLevelUp(app, id)) addLevelUpMarker(app, host, *face, x, y);

    std::weak_ptr<CommanderFace> weakFace = face;
    // The marker is cleared before `onClick` runs, and its pointer is reset so that a second click
    // finds nothing to remove. The handler reads `onClick` at click time, so the host may set it
    // after this function returns.
    face->button->act = [weakFace] {
        auto f = weakFace.lock();
        if (!f) return;
        if (f->marker) f->marker->removeSelf();
        f->marker.reset();
        if (f->flame) f->flame->stop();
        if (f->onClick) f->onClick();
    };
    return face;
}

std::vector<std::shared_ptr<AbilityCell>> addAbilityCells(CommanderHost& host, engine::Group& parent,
                                                          const std::string& id, double level,
                                                          const std::function<engine::Point(std::size_t)>& at)
{
    App& app = host.app;
    const double sg = app.scaleGraphics;
    std::vector<std::shared_ptr<AbilityCell>> cells;
    // An id without a row in the rules yields an empty list and adds nothing to the parent.
    const Commander* row = findCommander(app.rules, id);
    if (!row) return cells;
    std::weak_ptr<CommanderHost> weakHost = host.self();

    const auto addCell = [&](const std::string& kind, const Skill& skill) {
        auto cell = std::make_shared<AbilityCell>();
        cell->id = id;
        cell->kind = kind;
        cell->skill = skill.name;
        // The level is a snapshot. The badge, the price text and the purchase limit all use it, so
        // cells have to be rebuilt after a level-up.
        cell->level = level;
        cell->points = login_obj_get_item_lvl(app.login_obj, abilityCounter(id, kind, skill.name));
        cell->group = parent.add<engine::Group>();
        // The cell joins the list only at the end of this lambda, so the size is its own index.
        // Numbering runs on across both kinds: after 3 active skills the first passive one asks
        // for position 3.
        const engine::Point p = at(cells.size());
        cell->group->x = p.x;
        cell->group->y = p.y;

        tint(placeImage(app, *cell->group, "image/skills/_bg.png", 0, 0, sg / 2), 0.5f, 0.5f, 0.5f);
        cell->icon = placeImage(app, *cell->group, "image/skills/" + skill.name + ".png", 0, 0, sg / 2);
        // A skill without a picture keeps its background and badge; resetting the pointer makes
        // later tints do nothing.
        if (!pictureOf(*cell->icon)) {
            cell->icon->removeSelf();
            cell->icon.reset();
        }
        tint(placeImage(app, *cell->group, "image/skills/_num.png", 12 * sg, 16 * sg, sg / 2), 0.5f, 0.5f,
             0.5f);
        // Points over level, such as "2/5". Shared by the first drawing and the refresh after a
        // purchase, so both read the same.
        const auto badgeText = [](const AbilityCell& c) {
            return std::to_string(c.points) + "/" + formatNumber(c.level);
        };
        cell->badge = app.ombrelText.newOutlinedText(*cell->group, badgeText(*cell), 12 * sg, 17 * sg,
                                                     app.fontMain, 10 * sg, 1, 0);

        cell->button = addButton(host.buttons, cell->group);
        cell->button->w = cell->button->h = 45 * sg;
        cell->button->hint = get_txt(app.language, skill.name);
        // Only the headquarters locks its cells while a window is open. In the barrack no
        // condition is set, so they keep reacting beside or inside a window.
        if (host.variant == HostVariant::headquarters)
            cell->button->disabledWhen = [weakHost] {
                auto h = weakHost.lock();
                return !h || h->windowOpen();
            };
        std::weak_ptr<AbilityCell> weakCell = cell;
        // The target texts are looked up in the host at hover time, so whoever swaps `nameText`
        // and `descText` redirects existing cells too. Either may be null and is then skipped.
        cell->button->onOver = [&app, weakHost, weakCell] {
            auto h = weakHost.lock();
            auto c = weakCell.lock();
            if (!h || !c) return;
            tint(c->icon, 0, 1, 0);
            const std::string name = get_txt(app.language, c->skill);
            if (h->descText) h->descText->setText(get_txt(app.language, c->skill + "_hint"));
            // With 3 points the line reads like "name  (250 gold)", with both words translated; at
            // the full count only the name remains.
            if (h->nameText)
                h->nameText->setText(c->priceShown(h->variant) ? name + "  (" + formatNumber(c->price()) +
                                                                     " " + get_txt(app.language, "gold") + ")"
                                                               : name);
        };
        cell->button->onOut = [weakCell] {
            if (auto c = weakCell.lock()) tint(c->icon, 1, 1, 1);
        };
        // The purchase checks limit and gold against the profile and comes first; a refusal leaves
        // count, summary and badge as they were. On success the local count follows by one, so the
        // badge and the next price agree with the stored value.
        cell->button->act = [&app, weakHost, weakCell, badgeText] {
            auto h = weakHost.lock();
            auto c = weakCell.lock();
            if (!h || !c || !buyAbilityPoint(app, c->id, c->kind, c->skill, c->level)) return;
            ++c->points;
            // Has to follow the purchase, because the summary is computed from the profile.
            h->calcSkills();
            c->badge->setText(badgeText(*c));
        };
        cells.push_back(cell);
    };
    // This order fixes the indices handed to `at`, so callers can lay out active skills first and
    // passive ones after them.
    for (const Skill& s : row->active) addCell("active", s);
    for (const Skill& s : row->passive) addCell("passive", s);
    return cells;
}

} // namespace game
