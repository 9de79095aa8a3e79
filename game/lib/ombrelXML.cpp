#include "game/lib/ombrelXML.h"

#include "engine/Log.h"
#include "engine/files/AtomicFile.h"
#include "game/lib/ombrelHelper.h"

#include <cstdint>

namespace game {

namespace {

bool isAlnum(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}
bool isTagNameChar(char c)
{
    return isAlnum(c) || c == '_' || c == ':';
}
bool isArgNameChar(char c)
{
    return isAlnum(c) || c == '_';
}
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isBlank(std::string_view text)
{
    for (char c : text)
        if (!isSpace(c)) return false;
    return true;
}

int digitValue(char c, int base)
{
    int v = -1;
    if (c >= '0' && c <= '9')
        v = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f')
        v = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F')
        v = c - 'A' + 10;
    return v;
}

// Any value above this cannot be a code point; digit runs saturate here instead of overflowing.
constexpr std::uint32_t kSaturated = 0x110000;

void appendUtf8(std::string& out, std::uint32_t cp)
{
    if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    }
    out += static_cast<char>(0x80 | (cp & 0x3F));
}

// Appends the decoded reference and returns true, or returns false when it stays as written:
// up to 255 a reference is that one byte; above, the UTF-8 form of the code point. The value 0,
// surrogates and values past the last code point have no character.
bool appendReference(std::string& out, std::uint32_t value)
{
    if (value == 0 || value >= kSaturated || (value >= 0xD800 && value <= 0xDFFF)) return false;
    if (value <= 0xFF)
        out += static_cast<char>(value);
    else
        appendUtf8(out, value);
    return true;
}

// One pass that replaces every `prefix digits ;` by its character; everything else is copied.
std::string decodeReferences(std::string_view text, std::string_view prefix, int base)
{
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t at = text.find(prefix, pos);
        if (at == std::string_view::npos) break;
        std::size_t end = at + prefix.size();
        std::uint32_t value = 0;
        while (end < text.size() && digitValue(text[end], base) >= 0) {
            value = std::min<std::uint32_t>(value * base + digitValue(text[end], base), kSaturated);
            ++end;
        }
        const bool shaped = end > at + prefix.size() && end < text.size() && text[end] == ';';
        out.append(text.substr(pos, at - pos));
        if (shaped && appendReference(out, value)) {
            pos = end + 1;
        } else {
            // Not a reference: keep the "&" and go on right after it.
            out += text[at];
            pos = at + 1;
        }
    }
    out.append(text.substr(pos));
    return out;
}

struct Tag
{
    std::size_t begin = 0; // the "<"
    std::size_t end = 0;   // just after the ">"
    bool closing = false;  // "/" right after "<"
    bool empty = false;    // "/" right before ">"
    std::string_view name;
    std::string_view args;
};

// The next tag at or after `pos`: "<", an optional "/", a name, the shortest run up to the first
// ">" with an optional "/" before it. A "<" that does not start a name is plain text.
std::optional<Tag> findTag(std::string_view text, std::size_t pos)
{
    while ((pos = text.find('<', pos)) != std::string_view::npos) {
        Tag tag;
        tag.begin = pos;
        std::size_t p = pos + 1;
        if (p < text.size() && text[p] == '/') {
            tag.closing = true;
            ++p;
        }
        const std::size_t nameBegin = p;
        while (p < text.size() && isTagNameChar(text[p])) ++p;
        if (p == nameBegin) {
            ++pos;
            continue;
        }
        const std::size_t gt = text.find('>', p);
        if (gt == std::string_view::npos) return std::nullopt; // no ">" anywhere further on
        tag.name = text.substr(nameBegin, p - nameBegin);
        std::size_t argsEnd = gt;
        if (gt > p && text[gt - 1] == '/') {
            tag.empty = true;
            --argsEnd;
        }
        tag.args = text.substr(p, argsEnd - p);
        tag.end = gt + 1;
        return tag;
    }
    return std::nullopt;
}

void appendText(const XmlParser& parser, xml_node& node, std::string_view text)
{
    if (isBlank(text)) return;
    if (!node.value) node.value.emplace();
    *node.value += parser.FromXmlString(text);
}

} // namespace

xml_node::~xml_node()
{
    // The descendants are taken out level by level into one list, so no destructor recurses.
    std::vector<xml_node> pending = std::move(child);
    while (!pending.empty()) {
        xml_node last = std::move(pending.back());
        pending.pop_back();
        for (xml_node& c : last.child) pending.push_back(std::move(c));
        last.child.clear();
    }
}

XmlResult XmlParser::loadFile(const std::filesystem::path& path, const std::filesystem::path& folder) const
{
    const std::filesystem::path file = (folder.empty() ? resourcesDir : folder) / path;
    std::string why;
    const std::optional<std::string> text = engine::readWholeFile(file, &why);
    if (!text) {
        XmlResult failed;
        failed.error = file.string() + ": " + why;
        failed.cannotOpen = true;
        engine::log(failed.error);
        return failed;
    }
    return ParseXmlText(*text);
}

XmlResult XmlParser::ParseXmlText(std::string_view text) const
{
    // stack[0] is the pseudo-root that collects the top-level elements.
    std::vector<xml_node> stack(1);
    std::size_t pos = 0;
    XmlResult result;
    while (std::optional<Tag> tag = findTag(text, pos)) {
        appendText(*this, stack.back(), text.substr(pos, tag->begin - pos));
        if (tag->empty) {
            xml_node node;
            node.name = tag->name;
            node.properties = ParseArgs(tag->args);
            stack.back().child.push_back(std::move(node));
        } else if (!tag->closing) {
            if (stack.size() > kMaxXmlDepth) {
                result.error = "XmlParser: elements nested deeper than " + std::to_string(kMaxXmlDepth);
                return result;
            }
            xml_node& node = stack.emplace_back();
            node.name = tag->name;
            node.properties = ParseArgs(tag->args);
        } else {
            xml_node popped = std::move(stack.back());
            stack.pop_back();
            if (stack.empty()) {
                result.error = "XmlParser: nothing to close with " + std::string(tag->name);
                return result;
            }
            if (popped.name != tag->name) {
                result.error =
                    "XmlParser: trying to close " + popped.name + " with " + std::string(tag->name);
                return result;
            }
            stack.back().child.push_back(std::move(popped));
        }
        pos = tag->end;
    }
    appendText(*this, stack.back(), text.substr(pos));
    if (stack.size() > 1) {
        result.error = "XmlParser: unclosed " + stack.back().name;
        return result;
    }
    if (!stack.front().child.empty()) result.root = std::move(stack.front().child.front());
    return result;
}

std::map<std::string, std::string> XmlParser::ParseArgs(std::string_view text) const
{
    std::map<std::string, std::string> args;
    std::size_t i = 0;
    while (i < text.size()) {
        if (!isArgNameChar(text[i])) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < text.size() && isArgNameChar(text[j])) ++j;
        // A later start inside the same run fails or succeeds alike, so the run is taken whole.
        // A value whose quote never closes fails; no later value can use that quote character.
        if (j + 1 < text.size() && text[j] == '=' && (text[j + 1] == '"' || text[j + 1] == '\'')) {
            const std::size_t close = text.find(text[j + 1], j + 2);
            if (close != std::string_view::npos) {
                args[std::string(text.substr(i, j - i))] = FromXmlString(text.substr(j + 2, close - j - 2));
                i = close + 1;
                continue;
            }
        }
        i = j;
    }
    return args;
}

std::string XmlParser::FromXmlString(std::string_view text) const
{
    std::string out = decodeReferences(text, "&#x", 16);
    out = decodeReferences(out, "&#", 10);
    out = replaceAll(out, "&quot;", "\"");
    out = replaceAll(out, "&apos;", "'");
    out = replaceAll(out, "&gt;", ">");
    out = replaceAll(out, "&lt;", "<");
    return replaceAll(out, "&amp;", "&");
}

} // namespace game
