#pragma once

// Story line files: "maps/en/<name>.txt" in the resources, one dialogue line per text line,
// TAB-separated columns text, person, hide, emotion. The text column is a text key (a literal
// that is no key shows as it stands).
//
//   auto text = readStoryFile(app, "maps/en/map11.txt");
//   if (text) lines = readStoryLines(replaceStoryPlaceholders(app, *text));

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct App;

struct story_line
{
    std::string text;
    // The speaking commander; none for the narrator.
    std::optional<std::string> person;
    // A commander whose portrait leaves before this line.
    std::optional<std::string> hide;
    std::optional<std::string> emotion;
};

// Story and scene files hold a few pages of text: a larger file is refused.
inline constexpr std::size_t kMaxStoryFileBytes = 4 << 20;

// The file from the resources (a leading byte-order mark dropped); none when it does not exist,
// cannot be read or is larger than kMaxStoryFileBytes (one log line says so).
std::optional<std::string> readStoryFile(const App& app, const std::string& path);

// Lines are runs of characters other than CR and LF (so blank lines vanish and CRLF reads as
// LF); columns are runs of characters other than TAB (several TABs are one separator).
std::vector<story_line> readStoryLines(std::string_view text);

// A mission story's placeholders: LIGHTCOMMANDER and HEAVYCOMMANDER become the profile's chosen
// commanders, L3NAME and H3NAME the names of l3 and h3.
std::string replaceStoryPlaceholders(const App& app, std::string text);

// The length in bytes of the UTF-8 character that starts at `pos` (1 for a stray byte).
std::size_t utf8CharLength(std::string_view text, std::size_t pos);

} // namespace game
