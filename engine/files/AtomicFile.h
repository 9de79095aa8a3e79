#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Writes the whole content to a temporary file beside the target, flushes it, checks every
// step and renames it over the target, so a crash or a full disk never leaves a half-written
// file: on failure the old content stays and false is returned. Creates missing parent folders.
bool writeFileAtomic(const std::filesystem::path& file, std::string_view content);

// The whole file as bytes, or nothing when it cannot be opened or read.
std::optional<std::string> readWholeFile(const std::filesystem::path& file);

} // namespace engine
