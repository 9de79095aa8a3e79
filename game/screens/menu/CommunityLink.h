#pragma once

// The community chat link: App::communityUrl (a setting, empty by default) with its label
// App::communityLabel. With no address there is no icon and no options entry.

#include "game/shell/gui/GuiButton.h"

#include <memory>

namespace engine {
class Group;
}

namespace game {

struct App;

bool hasCommunityLink(const App& app);
// Opens the address in the system's browser.
void openCommunityLink(App& app);
// The link's icon "gfx/stores/<label id>.png", centred near the bottom of the screen and listed
// in `buttons`; null when no link is set.
std::shared_ptr<engine::Group> addCommunityLinkIcon(App& app, engine::Group& parent, ButtonList& buttons);

} // namespace game
