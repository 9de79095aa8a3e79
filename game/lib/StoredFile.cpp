/*
 * Reads a JSON file from the documents folder and settles whether the game may write to it again.
 * The flag `writable` starts false and is set only where nothing would be lost: the file is
 * absent, empty, decoded, or moved aside. Code that saves later checks that flag and logs
 * refusedSaveLine instead when it is false.
 */
#include "game/lib/StoredFile.h"

#include "engine/Log.h"
#include "engine/files/AtomicFile.h"
#include "engine/files/Json.h"

#include <system_error>

namespace game {

namespace fs = std::filesystem;

namespace {

const char* const kNotSavedOver = "it is kept as it is and the game does not save over it";

} // namespace

StoredFile readStoredFile(const fs::path& documentsDir, const std::string& name, const std::string& logPrefix)
{
    StoredFile out;
    if (documentsDir.empty()) return out;
    const fs::path file = documentsDir / name;
    std::error_code error;
    // Only a definite "not found" counts as absent. Another status error falls through to the
    // read, and if that fails too, `writable` stays false.
    if (fs::status(file, error).type() == fs::file_type::not_found) {
        out.writable = true;
        return out;
    }
    std::string why;
    const std::optional<std::string> text = engine::readWholeFile(file, &why);
    if (!text) {
        engine::log(logPrefix + name + " cannot be read (" + why + "); " + kNotSavedOver);
        return out;
    }
    if (text->empty()) {
        engine::log(logPrefix + name + " is empty");
        out.writable = true;
        return out;
    }
    std::optional<nlohmann::json> stored = engine::parseJson(*text, &why);
    // Valid JSON that is not an object, such as [1, 2], takes the same path as text that does not
    // parse. The parser gave no reason for it, so `why` is filled in here.
    if (stored && !stored->is_object()) {
        why = "not a record";
        stored.reset();
    }
    if (stored) {
        out.record = std::move(stored);
        out.writable = true;
        return out;
    }
    std::string moveError;
    if (const std::optional<fs::path> aside = engine::keepAside(file, &moveError)) {
        engine::log(logPrefix + name + " does not decode, kept as " + aside->filename().string() + " (" +
                    why + ")");
        out.writable = true;
        out.brokenCopy = true;
    } else {
        engine::log(logPrefix + name + " does not decode (" + why + ") and cannot be moved aside (" +
                    moveError + "); " + kNotSavedOver);
    }
    return out;
}

std::string refusedSaveLine(const fs::path& documentsDir, const std::string& name)
{
    return "Saving(" + name + "): fail! " +
           (documentsDir.empty() ? "no documents folder"
                                 : "the stored file was not read, so it is not saved over");
}

} // namespace game
