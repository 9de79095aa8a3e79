/*
 * Holds a road as an ordered list of node ids with its length and best-case estimate; an empty
 * list means no road.
 */
#include "game/battle/path/CPathFindGrafPath.h"

#include <algorithm>

namespace game {

CPathFindGrafPath::CPathFindGrafPath(double length, double bestCase, std::vector<std::string> ids)
    : ids(std::move(ids)), length_(length), bestCase_(bestCase)
{
}

std::optional<std::string> CPathFindGrafPath::lastElement() const
{
    if (ids.empty()) return std::nullopt;
    return ids.back();
}

bool CPathFindGrafPath::containsNode(std::string_view id) const
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

void CPathFindGrafPath::addNode(const std::string& id)
{
    // Keeps ids unique: adding b to a, b changes nothing.
    if (!containsNode(id)) ids.push_back(id);
}

} // namespace game
