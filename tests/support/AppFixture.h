#pragma once

// A fresh App with empty resources and documents folders, and helpers that write tiny
// fixture art into them.

#include "engine/Log.h"
#include "engine/media/PixelImage.h"
#include "game/shell/App.h"
#include "tests/support/Pixels.h"
#include "tests/support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace testsupport {

class AppFixture : public testing::Test
{
protected:
    AppFixture()
    {
        app.resourcesDir = resources.path();
        app.documentsDir = documents.path();
    }

    // A w x h picture of one colour at `rel` under `dir`.
    static void writeImage(const std::filesystem::path& dir, const std::string& rel, int w, int h,
                           RGBA colour)
    {
        ASSERT_TRUE(engine::savePng(*solid(w, h, colour), dir / rel));
    }
    static void writeText(const std::filesystem::path& file, const std::string& text)
    {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    // A sheet descriptor with one 1x1 frame per name, laid out in a row; frame i (1-based)
    // is trimmed out of a 4x4 frame at offset (1, 2).
    static nlohmann::json descriptor(const std::vector<std::string>& names)
    {
        nlohmann::json frames = nlohmann::json::array(), index = nlohmann::json::object();
        for (std::size_t i = 0; i < names.size(); ++i) {
            frames.push_back({{"x", i},
                              {"y", 0},
                              {"width", 1},
                              {"height", 1},
                              {"sourceX", 1},
                              {"sourceY", 2},
                              {"sourceWidth", 4},
                              {"sourceHeight", 4}});
            index[names[i]] = i + 1;
        }
        return {
            {"sheet", {{"frames", frames}, {"sheetContentWidth", names.size()}, {"sheetContentHeight", 1}}},
            {"frameIndex", index}};
    }
    // Writes image/<folder>/<id>.json and, unless `withImage` is false, the sheet image.
    void writeSheet(const std::string& id, const std::string& folder, const std::vector<std::string>& names,
                    RGBA colour = {255, 0, 0, 255}, bool withImage = true)
    {
        writeText(resources / ("image/" + folder + "/" + id + ".json"), descriptor(names).dump());
        if (withImage)
            writeImage(resources.path(), "image/" + folder + "/" + id + ".png",
                       static_cast<int>(names.size()), 1, colour);
    }
    // `count` frame names of one group: group/0001 ...
    static std::vector<std::string> frames(const std::string& group, int count)
    {
        std::vector<std::string> names;
        for (int i = 1; i <= count; ++i) names.push_back(group + "/" + std::to_string(1000 + i).substr(1));
        return names;
    }

    TempDir resources, documents;
    engine::LogCapture logs;
    game::App app;
};

inline std::vector<std::string> join(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

} // namespace testsupport
