#pragma once

// Reading JSON from outside (files, downloads, peers). Containers nested deeper than
// kMaxJsonDepth make the text unreadable, so every value the game keeps is shallow enough to
// copy, compare and write without running out of stack.
//
//   std::string why;
//   if (auto doc = engine::parseJson(text, &why)) use(*doc);
//   else log("map1.json: " + why);                       // "not JSON", "nested deeper than 64 levels"
//   log("bad record: " + engine::jsonSnippet(record));   // never the whole of a large value

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

inline constexpr int kMaxJsonDepth = 64;

// The parsed value; none when the text is not JSON or nests deeper than the limit (`error` then
// says which).
std::optional<nlohmann::json> parseJson(std::string_view text, std::string* error = nullptr);

// The compact text of a value cut to at most `maxBytes` (and "..." after it), for log lines.
std::string jsonSnippet(const nlohmann::json& value, std::size_t maxBytes = 160);

} // namespace engine
