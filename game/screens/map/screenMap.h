#pragma once

// The world map ("src.screenMap"): the ten campaign domains at their places (the rows' gx, gy in
// steps around the screen centre), each with its caption and progress, open by its parent's
// wins. A click leads to the domain's intro, its first paid battle or the domain screen.
//
//   show_map(app);

#include "game/shell/director/ScreenObj.h"

#include <map>
#include <memory>
#include <string>

namespace game {

struct App;
class DomainEntry;

class ScreenMap : public ScreenObj
{
public:
    std::shared_ptr<engine::Group> domainsLayer, navLayer;
    std::map<std::string, std::shared_ptr<DomainEntry>> entries;
    // Set once the zoom into a domain started: the screen is on its way out.
    bool leaving = false;
};

std::shared_ptr<ScreenObj> newScreenMap(App& app, const ScreenParams* params);

} // namespace game
