#pragma once

// The big picture of a campaign domain, shared by the world map and the domain screen:
// "image/domains/<id>.png", or "image/domains/defaut.png" when the domain has none.
//
//   DomainPicture picture = addDomainPicture(app, *group, "jungle");
//   const double f = std::min((app.W - 20 * sg) / picture.width, (app.H - 20 * sg) / picture.height);

#include "engine/display/Group.h"
#include "engine/display/Image.h"

#include <memory>
#include <string>

namespace game {

struct App;

struct DomainPicture
{
    // Null when neither file can be read; the sizes are then a stand-in.
    std::shared_ptr<engine::Image> image;
    // The picture's own size in units, before any scale.
    double width = 1000, height = 600;
};

// The picture centred on the group's origin.
DomainPicture addDomainPicture(App& app, engine::Group& group, const std::string& domain);

// The scale at which the domain screen shows the picture: as large as fits the screen less a
// 10-unit (times the GUI scale) margin on each side and the navigation column at the right, so
// that the buttons cover no mission point.
double domainFitScale(const App& app, const DomainPicture& picture);
// The x of the picture's centre at that scale: the middle of the room left of the column.
double domainPictureX(const App& app);

} // namespace game
