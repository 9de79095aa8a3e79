/*
 * Loads a domain's picture into a group, falling back to a common file, and works out the scale
 * and centre that keep it clear of the navigation column. domainFitScale divides by the sizes that
 * addDomainPicture fills in.
 */
#include "game/screens/DomainPicture.h"

#include "engine/Log.h"
#include "game/shell/App.h"

#include <algorithm>

namespace game {

namespace {

std::shared_ptr<const engine::PixelImage> loadPicture(App& app, const std::string& path)
{
    return app.resourcesDir.empty() ? nullptr : app.imageFiles.load(app.resourcesDir / path);
}

} // namespace

DomainPicture addDomainPicture(App& app, engine::Group& group, const std::string& domain)
{
    auto pixels = loadPicture(app, "image/domains/" + domain + ".png");
    if (!pixels) pixels = loadPicture(app, "image/domains/defaut.png");
    DomainPicture picture;
    if (!pixels) {
        engine::log("domain picture missing: " + domain + " (and image/domains/defaut.png)");
        return picture;
    }
    picture.image = group.add<engine::Image>(pixels);
    picture.width = pixels->width();
    picture.height = pixels->height();
    return picture;
}

// The navigation column (buttons 100 sg wide at W - 60 sg) and a margin of 10 sg around it.
constexpr double kNavigationColumn = 120;

double domainFitScale(const App& app, const DomainPicture& picture)
{
    const double sg = app.scaleGraphics;
    // With sg 1 and a 1280 by 720 screen the room is 1150 by 700, so a 1000 by 600 picture gets
    // 1.15, the smaller ratio.
    return std::min((app.W - (20 + kNavigationColumn - 10) * sg) / picture.width,
                    (app.H - 20 * sg) / picture.height);
}

double domainPictureX(const App& app)
{
    // On that screen this is 585: a picture 1150 wide spans 10 to 1160.
    return (app.W - (kNavigationColumn - 10) * app.scaleGraphics) / 2;
}

} // namespace game
