#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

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

// Whether a map of that name has a file: "<name>.json" in the documents folder or
// "maps/<name>.json" in the resources (whether it decodes is the reader's business).
inline bool mapFileExists(const std::filesystem::path& documents, const std::filesystem::path& resources,
                          std::string_view name)
{
    if (!isMapName(name)) return false;
    const std::string file = std::string(name) + ".json";
    std::error_code ec;
    return std::filesystem::is_regular_file(documents / file, ec) ||
           std::filesystem::is_regular_file(resources / "maps" / file, ec);
}

} // namespace game
