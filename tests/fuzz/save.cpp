// The save file on any bytes: loading repairs (or keeps aside) whatever it finds, and the
// repaired profile saves and reads back the same, with nothing of the stored file lost.

#include "engine/Log.h"
#include "engine/files/AtomicFile.h"
#include "game/shell/App.h"
#include "game/shell/profile/ProfileJson.h"
#include "game/shell/profile/Saves.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const fs::path& documents()
{
    static const fs::path dir = fs::temp_directory_path() / ("od-fuzz-save-" + std::to_string(::getpid()));
    return dir;
}

void removeDocuments()
{
    std::error_code ec;
    fs::remove_all(documents(), ec);
}

void load(game::App& app)
{
    app.documentsDir = documents();
    game::loadData(app);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static const engine::QuietLog quiet;
    // libFuzzer ends a pass through exit(); registered once the path exists, the removal runs
    // before the path is destroyed.
    documents();
    std::atexit(removeDocuments);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view stored(reinterpret_cast<const char*>(data), size);
    fs::remove_all(documents());
    if (!engine::writeFileAtomic(documents() / game::kSaveFile, stored)) std::abort();

    game::App repaired;
    load(repaired);
    // A file that did not decode was moved aside whole, never lost.
    if (!fs::exists(documents() / game::kSaveFile) &&
        engine::readWholeFile(documents() / "save04.json.broken") != std::string(stored))
        std::abort();
    if (!game::saveData(repaired) || !game::waitForSaves(repaired)) std::abort();

    // Saving may replace text that is not UTF-8; from then on a profile reads back exactly.
    game::App first;
    load(first);
    const std::optional<std::string> written = engine::readWholeFile(documents() / game::kSaveFile);
    if (!game::saveData(first) || !game::waitForSaves(first)) std::abort();
    if (engine::readWholeFile(documents() / game::kSaveFile) != written) std::abort();
    game::App second;
    load(second);
    const game::LoginObj& a = first.login_obj;
    const game::LoginObj& b = second.login_obj;
    if (game::profileFieldsToJson(a) != game::profileFieldsToJson(b) || a.maps_stats != b.maps_stats)
        std::abort();
    return 0;
}
