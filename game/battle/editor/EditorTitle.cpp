// The map's title, typed into the editor bar's status line after a tap on it.

#include "engine/runtime/Events.h"
#include "game/battle/editor/MapEditor.h"
#include "game/battle/screenGame.h"

namespace game {

namespace {

constexpr std::size_t kTitleMax = 40;

// The character a key types into a title, or none.
std::optional<char> typedChar(const engine::KeyEvent& e)
{
    if (e.keyName == "space") return ' ';
    if (e.keyName.size() != 1) return std::nullopt;
    const char c = e.keyName[0];
    if (c >= 'a' && c <= 'z') return e.isShiftDown ? static_cast<char>(c - 'a' + 'A') : c;
    if ((c >= '0' && c <= '9') || c == '-' || c == '.' || c == ',' || c == '\'' || c == '!' || c == '?')
        return c;
    return std::nullopt;
}

void dropLastChar(std::string& text)
{
    // A whole UTF-8 character: continuation bytes first.
    while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
    if (!text.empty()) text.pop_back();
}

void showTyped(screenGame& b)
{
    b.editorStatus = *b.map_editor.typedTitle + "_ / " + b.map_name;
    refreshEditorBar(b);
}

} // namespace

void editorEditTitle(screenGame& b)
{
    MapEditor& ed = b.map_editor;
    if (ed.typedTitle) return;
    const std::string tag = b.doc.tag.value_or("");
    ed.typedTitle = b.hooks.get_txt ? b.hooks.get_txt(tag) : tag;
    editorMessage(b, "Type the map's title: Enter keeps it, Escape leaves it as it was.");
    showTyped(b);
}

void editorEndTitle(screenGame& b, bool keep)
{
    MapEditor& ed = b.map_editor;
    if (!ed.typedTitle) return;
    if (keep && *ed.typedTitle != b.doc.tag.value_or("")) {
        b.doc.tag = *ed.typedTitle;
        ed.unsaved = true;
    }
    ed.typedTitle.reset();
    b.editorStatus = editorTitleOf(b) + " / " + b.map_name;
    editorMessage(b, keep ? "Title: " + b.doc.tag.value_or("") : "");
    refreshEditorBar(b);
}

bool editorTitleKey(screenGame& b, const engine::KeyEvent& e)
{
    MapEditor& ed = b.map_editor;
    // The release of the key that ended the typing belongs to it too (the message stays).
    const bool endingKey = !ed.typedTitle && e.phase == "up" && e.keyName == ed.titleEndKey;
    if (!ed.typedTitle && !endingKey) return false;
    ed.titleEndKey.clear();
    // Typing holds no key down for the battle: no scrolling, no sending option, no gesture.
    b.keys[e.keyName] = false;
    if (e.phase != "down") return true;
    if (e.keyName == "enter" || e.keyName == "tab" || e.keyName == "escape") {
        editorEndTitle(b, e.keyName != "escape");
        ed.titleEndKey = e.keyName;
    } else if (e.keyName == "deleteBack") {
        dropLastChar(*ed.typedTitle);
        showTyped(b);
    } else if (const std::optional<char> c = typedChar(e); c && ed.typedTitle->size() < kTitleMax) {
        *ed.typedTitle += *c;
        showTyped(b);
    }
    return true;
}

std::string editorTitleOf(const screenGame& b)
{
    const std::string tag = b.doc.tag.value_or("");
    // Campaign maps keep their titles as text keys.
    return b.hooks.get_txt ? b.hooks.get_txt(tag) : tag;
}

} // namespace game
