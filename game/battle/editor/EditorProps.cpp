// Prop markers: how the editor picks, moves, sizes and deletes the map's stuff records.

#include "engine/display/Circle.h"
#include "engine/display/Line.h"
#include "game/battle/editor/MapEditor.h"
#include "game/battle/map/MapDocument.h"
#include "game/battle/props/BattleScenery.h"
#include "game/battle/screenGame.h"
#include "game/lib/OutlinedText.h"

#include <algorithm>

namespace game {

void addStuffMarker(screenGame& b, const std::shared_ptr<MapProp>& record)
{
    auto marker = std::make_shared<StuffMarker>();
    // The marker shares the record rather than copying it; removal later finds the prop and the
    // list entry by this same pointer.
    marker->obj = record;
    // A cannon recorded at 1.5 gets a marker scale of 15.
    marker->scale = record->scale * 10;
    marker->x = record->x;
    marker->y = record->y;
    marker->add<engine::Circle>(10)->setFillColor(1, 1, 0);
    auto label = std::make_shared<OutlinedTextGroup>(record->utype, "", 16, 0, 1, 1);
    label->y = 20;
    marker->insert(label);
    b.gamemc->insert(marker);

    // Only things that travel along a lane get a guide line across the world. It goes into the
    // ambient layer for trains and clouds, into the props layer for planes.
    const bool crossing = record->utype == "train" || record->utype == "cloud";
    if (!crossing && record->utype != "plane") return;
    auto guide = std::make_shared<engine::Line>(engine::Point{0, record->y},
                                                engine::Point{screenGame::kWorldWidth, record->y});
    guide->strokeColor = {1, 0, 1, 1};
    guide->alpha = 0.4;
    guide->strokeWidth = 4;
    (crossing ? b.ambientLayer : b.propsLayer)->insert(guide);
    // The guide is not a child of the marker, so the marker must remember it to take it away on
    // removal.
    marker->guide = guide;
}

StuffMarker* getNearestStuff(const screenGame& b, double x, double y, double r)
{
    StuffMarker* best = nullptr;
    // The limit shrinks to the best squared distance so far. The comparison is strict, so a marker
    // at exactly r is missed: an offset of (3, 4) is not found with r = 5.
    double limit = r * r;
    for (const auto& child : b.gamemc->children()) {
        auto* marker = dynamic_cast<StuffMarker*>(child.get());
        if (!marker || marker->mtype != "stuff") continue;
        const double d2 = (marker->x - x) * (marker->x - x) + (marker->y - y) * (marker->y - y);
        if (d2 < limit) {
            limit = d2;
            best = marker;
        }
    }
    return best;
}

void refreshStuffMarker(screenGame& b, StuffMarker& marker)
{
    MapProp& record = *marker.obj;
    // The record is updated before the prop is looked up, so it follows the marker even when no
    // prop or view exists.
    record.x = marker.x;
    record.y = marker.y;
    PropObject* prop = findProp(b, record);
    if (!prop || !prop->view) return;
    prop->view->x = marker.x;
    prop->view->y = marker.y;
    setScale(*prop, marker.scale / 10);
}

void removeStuffByEditorPoint(screenGame& b, StuffMarker& marker)
{
    // This copy keeps the record alive while its other holders are erased below.
    const std::shared_ptr<MapProp> record = marker.obj;
    // Walking backwards keeps the indexes still to be visited valid after an erase.
    for (std::size_t i = b.stuff.size(); i-- > 0;)
        if (b.stuff[i] == record) b.stuff.erase(b.stuff.begin() + static_cast<long>(i));
    auto& props = b.scenery.props;
    // Movers and views go first, because they are reached through the props that are erased next.
    for (const PropObject& prop : props) {
        if (prop.obj != record || !prop.view) continue;
        std::erase_if(b.scenery.movers, [&](const std::shared_ptr<Mover>& m) { return m->obj == prop.view; });
        prop.view->removeSelf();
    }
    std::erase_if(props, [&](const PropObject& prop) { return prop.obj == record; });
    if (marker.guide) marker.guide->removeSelf();
    // This comes last, as leaving the group may free the marker.
    marker.removeSelf();
}

} // namespace game
