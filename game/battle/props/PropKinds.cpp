/*
 * Sets the size and kind a newly dropped prop's record starts with, and tells which kinds follow
 * the record's scale later on.
 */
#include "game/battle/props/PropKinds.h"

namespace game {

bool propTakesScale(std::string_view utype)
{
    return utype == "cannon" || utype == "oilpump" || utype == "spine" || utype == "fan";
}

MapProp newPropRecord(std::string_view kind, double x, double y, std::string_view domain)
{
    MapProp r;
    r.utype = kind == "fan" && domain == "alien" ? "spine" : std::string(kind);
    r.x = x;
    r.y = y;
    r.scale = kind == "cannon" ? 1.5 : 1;
    return r;
}

} // namespace game
