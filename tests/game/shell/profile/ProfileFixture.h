/*
 * Gives the profile tests one App that works in a temporary folder, with helpers that plant raw
 * text in its documents and read them back as JSON.
 */
#pragma once

#include "engine/Log.h"
#include "engine/files/AtomicFile.h"
#include "game/shell/App.h"
#include "support/TestFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace game {

// A fresh application with its own empty documents folder and a clock the test sets.
class ProfileFixture : public testing::Test
{
protected:
    ProfileFixture()
    {
        folder.holdFoldersOf(app);
        // The clock reads now at each call, so a test moves time just by assigning it.
        app.clockSeconds = [this] { return now; };
    }

    std::filesystem::path documentsFile(const std::string& name) const { return app.documentsDir / name; }
    void writeDocument(const std::string& name, const std::string& text)
    {
        ASSERT_TRUE(engine::writeFileAtomic(documentsFile(name), text));
    }
    nlohmann::json readDocument(const std::string& name) const
    {
        // A missing file reads as JSON null and malformed text as a discarded value, so neither
        // throws here.
        return nlohmann::json::parse(engine::readWholeFile(documentsFile(name)).value_or("null"), nullptr,
                                     false);
    }

    test::TestFolder folder{"profile"};
    const std::filesystem::path root = folder.path();
    double now = 1000;
    App app;
    engine::LogCapture log;
};

} // namespace game
