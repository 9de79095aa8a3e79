#pragma once

#include <string_view>

namespace game {

// "map" followed by 1 to 3 digits: the only map names taken from documents, peers or the
// command line before a file, download or save uses them.
inline bool isMapName(std::string_view name)
{
    if (name.size() < 4 || name.size() > 6 || name.substr(0, 3) != "map") return false;
    for (char ch : name.substr(3))
        if (ch < '0' || ch > '9') return false;
    return true;
}

} // namespace game
