#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// One element of a document read by XmlParser. A tree is destroyed without recursion, however
// deep it is.
struct xml_node
{
    std::string name;
    // The decoded text content; none when the element has no text other than whitespace.
    std::optional<std::string> value;
    std::map<std::string, std::string> properties;
    std::vector<xml_node> child;

    xml_node() = default;
    xml_node(const xml_node&) = default;
    xml_node(xml_node&&) noexcept = default;
    xml_node& operator=(const xml_node&) = default;
    xml_node& operator=(xml_node&&) noexcept = default;
    ~xml_node();
};

// Elements nested deeper than this make a document unreadable.
inline constexpr std::size_t kMaxXmlDepth = 256;

// What reading a document gave: the root element, or none when the text holds no element.
// On a failure `error` holds its message and there is no root.
struct XmlResult
{
    std::optional<xml_node> root;
    std::string error;
    bool cannotOpen = false; // the file could not be opened (already logged by the reader)

    bool ok() const { return error.empty(); }
};

// The game's lenient XML reader. It is a scanner, not a validating parser: tags are found by
// one shape, attributes by another, and a fixed set of entities is decoded in a fixed order.
// Everything is linear in the size of the text (a whole language file is a single tag).
class XmlParser
{
public:
    // Folder of `loadFile` when none is given.
    std::filesystem::path resourcesDir;

    // Reads the whole file (relative to the folder, by default the resources folder) and parses
    // it. A file that cannot be opened logs the system's message and gives that message as the
    // error; parse failures are returned, not logged.
    XmlResult loadFile(const std::filesystem::path& path, const std::filesystem::path& folder = {}) const;

    // The first top-level element of the text.
    XmlResult ParseXmlText(std::string_view text) const;

    // The attribute map of the text between a tag's name and its end.
    std::map<std::string, std::string> ParseArgs(std::string_view text) const;

    // The text with its character references and entities decoded.
    std::string FromXmlString(std::string_view text) const;
};

} // namespace game
