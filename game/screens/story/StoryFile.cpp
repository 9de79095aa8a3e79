/*
 * Loads story and scene texts from the resources and cuts them into lines and columns. The steps
 * are separate: reading drops a byte-order mark, placeholders are replaced in the whole text, and
 * splitting comes last, so a placeholder works in any column. Splitting goes through views into
 * the caller's text and copies the columns into the resulting records.
 */
#include "game/screens/story/StoryFile.h"

#include "engine/Log.h"
#include "engine/display/TextMeasurer.h"
#include "engine/files/AtomicFile.h"
#include "game/lib/ombrelHelper.h"
#include "game/shell/App.h"

#include <filesystem>
#include <system_error>

namespace game {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Maximal runs of characters not in `separators`.
std::vector<std::string_view> runs(std::string_view text, std::string_view separators)
{
    std::vector<std::string_view> out;
    std::size_t pos = 0;
    while ((pos = text.find_first_not_of(separators, pos)) != std::string_view::npos) {
        const std::size_t end = text.find_first_of(separators, pos);
        // The views point into `text`, which must outlive them.
        out.push_back(text.substr(pos, end == std::string_view::npos ? end : end - pos));
        // At the end of the text this is npos, from which the next search finds nothing, and the
        // loop stops.
        pos = end;
    }
    return out;
}

} // namespace

std::optional<std::string> readStoryFile(const App& app, const std::string& path)
{
    std::string why;
    auto text = engine::readWholeFile(app.resourcesDir / path, &why, kMaxStoryFileBytes);
    // A file that does not exist gives none without a log line, so callers can try another path
    // quietly. The error code form of exists does not throw.
    std::error_code ec;
    if (!text && std::filesystem::exists(app.resourcesDir / path, ec))
        engine::log("story: " + path + " is not read (" + why + ")");
    // substr shortens itself to the text, so files of fewer than three bytes are fine here.
    if (text && std::string_view(*text).substr(0, kByteOrderMark.size()) == kByteOrderMark)
        text->erase(0, kByteOrderMark.size());
    return text;
}

std::vector<story_line> readStoryLines(std::string_view text)
{
    std::vector<story_line> lines;
    for (std::string_view line : runs(text, "\r\n")) {
        const auto columns = runs(line, "\t");
        story_line out;
        // Columns missing at the end become none. Position counts filled columns only: "k1", TAB,
        // TAB, "l3" puts l3 in person.
        const auto column = [&columns](std::size_t i) -> std::optional<std::string> {
            if (i < columns.size()) return std::string(columns[i]);
            return std::nullopt;
        };
        out.text = column(0).value_or("");
        out.person = column(1);
        out.hide = column(2);
        out.emotion = column(3);
        lines.push_back(std::move(out));
    }
    return lines;
}

std::string replaceStoryPlaceholders(const App& app, std::string text)
{
    text = replaceAll(text, "LIGHTCOMMANDER", app.login_obj.light);
    // With no heavy commander chosen, the placeholder vanishes from the text.
    text = replaceAll(text, "HEAVYCOMMANDER", app.login_obj.heavy.value_or(""));
    text = replaceAll(text, "L3NAME", get_txt(app.language, "commander_name_l3"));
    return replaceAll(text, "H3NAME", get_txt(app.language, "commander_name_h3"));
}

std::size_t utf8CharLength(std::string_view text, std::size_t pos)
{
    std::size_t next = pos;
    engine::nextCodePoint(text, next);
    // At least 1, so a loop that adds the result to its position always moves on.
    return next > pos ? next - pos : 1;
}

} // namespace game
