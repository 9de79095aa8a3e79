#include "game/screens/domain/MissionPoint.h"

#include "engine/display/Sprite.h"
#include "engine/media/Effects.h"
#include "engine/runtime/Runtime.h"
#include "game/lib/ombrel.h"
#include "game/lib/ombrelHelper.h"
#include "game/lib/ombrelLang.h"
#include "game/screens/domain/MissionPanel.h"
#include "game/screens/domain/PointDrag.h"
#include "game/screens/domain/screenDomain.h"
#include "game/shell/App.h"
#include "game/shell/TintCache.h"
#include "game/shell/gui/GuiImages.h"
#include "game/shell/gui/Window.h"
#include "game/shell/profile/Profile.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// Neighbouring points stand at least 216 units apart (0.36 of the half picture, over the points'
// scale), so titles may take 190 before they shrink.
constexpr double kTitleMaxWidth = 190;
// However small the window makes the picture, titles keep this size on the screen; one too wide
// for its room at that size goes onto more lines.
constexpr double kTitleLeastScreenSize = 14;

// A missing key and a value of another type, such as the string "0.5", both come out empty, so get
// is never asked to convert something that is not a number.
std::optional<double> numberField(const nlohmann::json& doc, const char* key)
{
    const auto it = doc.find(key);
    if (it == doc.end() || !it->is_number()) return std::nullopt;
    return it->get<double>();
}

// The document's place when it holds both values, else the default; both -1..1.
std::pair<double, double> placeOf(const MissionPoint& point, double x, double y)
{
    if (point.map_obj) {
        const auto dx = numberField(*point.map_obj, "domainX");
        const auto dy = numberField(*point.map_obj, "domainY");
        // A document with only one of the two values counts as having none, so a saved x is never
        // mixed with a default y.
        if (dx && dy) return {*dx, *dy};
    }
    return {x, y};
}

// Without a document map 7 gives "? 7 ?"; a document whose tag is missing or not a string gives an
// empty text.
std::string tagOf(const MissionPoint& point)
{
    if (!point.map_obj) return "? " + std::to_string(point.map_id) + " ?";
    const auto it = point.map_obj->find("tag");
    return it != point.map_obj->end() && it->is_string() ? it->get<std::string>() : "";
}

// Three rings under the point, turning at their own speeds for as long as they stand.
void addRings(App& app, MissionPoint& point)
{
    auto rings = point.add<engine::Group>();
    rings->y = 70;
    // The flattening sits on the parent group, so each ring turns as a full circle inside it and
    // the ellipse itself keeps still.
    rings->yScale = 0.4;
    struct Ring
    {
        const char* path;
        // A smaller number turns faster and a negative one turns the other way: 20 needs 7.2
        // seconds for a full turn, 10 needs 3.6.
        double msPerDegree;
    };
    std::vector<std::weak_ptr<engine::Group>> holders;
    std::vector<double> speeds;
    for (const Ring ring : {Ring{"image/domains/selbot1.png", 20}, Ring{"image/domains/selbot2.png", -15},
                            Ring{"image/domains/selbot3.png", 10}}) {
        holders.push_back(placeImage(app, *rings, ring.path, 0, 0, 1));
        speeds.push_back(ring.msPerDegree);
    }
    // Turned by the elapsed time, so the speed does not depend on the frame rate.
    const double start = app.runtime->systemTimer();
    // Only the difference of e.time and start counts, so both must come from one clock. After 900
    // ms the rings stand at 45, -60 and 90 degrees.
    app.runtime->timers().start(
        10,
        [holders, speeds, start](const engine::TimerEvent& e) {
            for (std::size_t i = 0; i < holders.size(); ++i)
                if (auto h = holders[i].lock()) h->rotation = (e.time - start) / speeds[i];
        },
        0, rings);
}

// Lays the map's front picture over its main one at a common scale; a picture 2048 wide comes out
// about 108 wide.
void addThumbnail(App& app, MissionPoint& point)
{
    auto thumbnail = point.add<engine::Group>();
    thumbnail->y = -12;
    thumbnail->xScale = thumbnail->yScale = 1.0 / 19;
    newImage(app, *thumbnail, "maps/" + point.map_name + ".png");
    newImage(app, *thumbnail, "maps/" + point.map_name + "_front.png");
}

// No stars draws nothing at all, not three empty slots. With 2 stars the slots at x -42 and 0 are
// filled and the one at 42 is empty.
void addStars(App& app, MissionPoint& point)
{
    if (point.stars <= 0) return;
    for (int k = 1; k <= 3; ++k)
        placeImage(app, point, k <= point.stars ? "image/ico/star.png" : "image/ico/star_.png",
                   (k - 2) * 42.0, -38, 0.8);
}

void addTitle(App& app, const ScreenDomain& screen, MissionPoint& point, const std::string& text)
{
    auto& title = point.title = newOutlinedText(point, text, 0, -67, app.fontMain, 20, 1, 0, 1);
    // Bigger or wrapped titles grow upwards from the bottom of the one line of size 20, clear of
    // the stars and the thumbnail below.
    const double bottom = title->y + title->front().height() / 2;
    const double toScreen = screen.pointScale * screen.f;
    const double least = std::max(5.0, toScreen > 0 ? kTitleLeastScreenSize / toScreen : 0);
    title->setSize(std::max(20.0, std::ceil(least)));
    while (title->front().width() > kTitleMaxWidth && title->getSize() - 1 >= least)
        title->setSize(title->getSize() - 1);
    if (title->front().width() > kTitleMaxWidth) title->setWrapWidth(kTitleMaxWidth);
    title->setAttr("anchorY", 1);
    title->y = bottom;
}

// Marker and points are children of the same group, so the coordinates carry over unconverted.
// Both halves restart at frame 1 to play in step on each hover.
void moveMarkerOnto(ScreenDomain& screen, const MissionPoint& point)
{
    screen.marker->x = point.x;
    screen.marker->y = point.y;
    for (const auto& half : screen.markerSprites) {
        half->setFrame(1);
        half->play();
    }
}

void registerButton(App& app, ScreenDomain& screen, MissionPoint& point, const std::string& tag)
{
    auto button =
        addButton(screen.buttons, std::static_pointer_cast<engine::DisplayObject>(point.shared_from_this()));
    point.button = button;
    button->r = 40 * app.scaleGraphics;
    button->hint =
        get_txt(app.language, tag) + " " + std::to_string(point.map_id) + "/" + std::to_string(point.index);
    // The screen owns the button list, so a strong pointer in a callback would close a circle and
    // keep the screen alive for good.
    std::weak_ptr<ScreenDomain> weakScreen =
        std::static_pointer_cast<ScreenDomain>(screen.shared_from_this());
    std::weak_ptr<MissionPoint> weakPoint = std::static_pointer_cast<MissionPoint>(point.shared_from_this());
    // A screen that is gone counts as disabled. The panel is made after the points, so it is
    // tested for null before its state is read.
    button->disabledWhen = [&app, weakScreen] {
        auto s = weakScreen.lock();
        return !s || (s->panel && s->panel->onScreen) || openModalWindow(app) != nullptr;
    };
    button->onOver = [weakScreen, weakPoint] {
        auto s = weakScreen.lock();
        auto p = weakPoint.lock();
        if (s && p) moveMarkerOnto(*s, *p);
    };
    button->act = [weakScreen, weakPoint] {
        auto s = weakScreen.lock();
        auto p = weakPoint.lock();
        if (s && p && s->panel) s->panel->open(*p);
    };
}

} // namespace

// The first point of a domain is passed true for previousHasStar and is therefore open from the
// start.
bool isPointLocked(const App& app, bool previousHasStar, double stars)
{
    return !previousHasStar && stars < 1 && !app.options.options_cheats;
}

std::shared_ptr<MissionPoint> addMissionPoint(App& app, ScreenDomain& screen, double x, double y, int n,
                                              bool previousHasStar, int index)
{
    auto point = screen.pointsGroup->add<MissionPoint>();
    point->map_id = n;
    point->map_name = "map" + std::to_string(n);
    point->index = index;
    point->map_obj = loadMapObj(app, point->map_name);
    const auto [px, py] = placeOf(*point, x, y);
    point->x = px * screen.picture.width / 2;
    point->y = py * screen.picture.height / 2;
    point->xScale = point->yScale = screen.pointScale;

    addRings(app, *point);
    point->pointPicture = placeImage(app, *point, "image/domains/point1.png", 0, 0, 2);
    // Titles are looked up as texts, not shown as stored, on purpose: the shipped maps keep their
    // titles as text keys, so each language shows its own; a plain title shows as it stands.
    const std::string tag = tagOf(*point);
    std::string title = get_txt(app.language, tag);
    if (app.options.options_debug) title += " " + std::to_string(n) + "/" + std::to_string(index);
    if (point->map_obj) addThumbnail(app, *point);

    if (const nlohmann::json* record = login_obj_get_map(app.login_obj, point->map_name))
        point->stars = storedStars(*record);
    addStars(app, *point);

    point->locked = isPointLocked(app, previousHasStar, point->stars);
    if (point->locked) {
        title = "???";
        if (auto picture = pictureOf(*point->pointPicture))
            picture->fillEffect = engine::makeEffect("grayscale");
    }
    addTitle(app, screen, *point, title);
    if (!point->locked) registerButton(app, screen, *point, tag);
    if (app.options.options_debug) addPointDrag(app, screen, *point);
    return point;
}

} // namespace game
