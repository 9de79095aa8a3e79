/*
 * Offers the community address as a menu icon and opens it on a click, with every step depending
 * on the address being set.
 */
#include "game/screens/menu/CommunityLink.h"

#include "engine/runtime/Runtime.h"
#include "game/lib/ombrel.h"
#include "game/lib/ombrelLang.h"
#include "game/shell/App.h"

namespace game {

bool hasCommunityLink(const App& app)
{
    return !app.communityUrl.empty();
}

void openCommunityLink(App& app)
{
    if (hasCommunityLink(app) && app.runtime) app.runtime->openURL(app.communityUrl);
}

std::shared_ptr<engine::Group> addCommunityLinkIcon(App& app, engine::Group& parent, ButtonList& buttons)
{
    if (!hasCommunityLink(app)) return nullptr;
    const double sg = app.scaleGraphics;
    // One link: the row of icons is centred on it.
    auto icon = newImage(app, parent, "gfx/stores/" + get_name_id(app.communityLabel) + ".png");
    icon->x = app.W / 2;
    icon->y = app.H - 48 * sg;
    // The scale grows with the square of sg, 0.5 at sg = 2 and 2 at sg = 4, while the click area
    // below grows in proportion to sg.
    icon->xScale = icon->yScale = sg / 2 * (sg / 4);
    auto button = addButton(buttons, icon);
    addOverOutBrightness(*button, icon);
    button->hint = get_txt(app.language, app.communityLabel);
    button->w = button->h = 36 * sg;
    button->act = [&app] { openCommunityLink(app); };
    return icon;
}

} // namespace game
