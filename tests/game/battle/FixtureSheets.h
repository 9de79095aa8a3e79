#pragma once

// Sprite-sheet descriptors for tests and benchmarks: one 8 x 8 frame per animation frame, the
// frames of each sequence in order, no sheet image (sprites keep their timing and draw nothing).

#include "engine/files/AtomicFile.h"
#include "game/lib/ombrelArt.h"
#include "game/shell/App.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace game::fixtures {

// Writes image/<folder>/<id>.json into the App's resources and registers it; false on failure.
inline bool registerSheet(App& app, const std::string& id, const std::string& folder,
                          const std::vector<std::pair<std::string, int>>& sequences, int loopCount = 1)
{
    nlohmann::json frames = nlohmann::json::array(), index = nlohmann::json::object();
    for (const auto& [name, count] : sequences)
        for (int i = 1; i <= count; ++i) {
            frames.push_back({{"x", 0},
                              {"y", 0},
                              {"width", 8},
                              {"height", 8},
                              {"sourceX", 0},
                              {"sourceY", 0},
                              {"sourceWidth", 8},
                              {"sourceHeight", 8}});
            index[name + "/" + std::to_string(i)] = frames.size();
        }
    const nlohmann::json d = {
        {"sheet", {{"frames", frames}, {"sheetContentWidth", 8}, {"sheetContentHeight", 8}}},
        {"frameIndex", index}};
    const auto file = app.resourcesDir / "image" / folder / (id + ".json");
    std::filesystem::create_directories(file.parent_path());
    return engine::writeFileAtomic(file, d.dump()) && add_decor(app, id, folder, loopCount);
}

} // namespace game::fixtures
