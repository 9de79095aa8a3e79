#include "game/lib/ombrelLang.h"

#include "engine/Log.h"
#include "engine/files/AtomicFile.h"
#include "engine/files/Json.h"
#include "game/lib/FlagPicker.h"
#include "game/lib/StoredFile.h"
#include "game/lib/ombrel.h"

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>

namespace game {

const std::map<std::string, std::string> Language::lang_names = {
    {"en", "English"},    {"ru", "Russian"},
    {"pt", "Portuguese"}, {"jp", "Japanese"},
    {"br", "Brazilian"},  {"ko", "Korean"},
    {"fr", "French"},     {"da", "Danish"},
    {"de", "German"},     {"zh_tw", "Chinese-Traditional"},
    {"es", "Spanish"},    {"zh_cn", "Chinese-Simplified"},
    {"it", "Italian"},    {"tr", "Turkish"},
};

namespace {

std::string langFile(const std::string& id)
{
    return "data/lang_" + id + ".xml";
}

// Lines sorted in byte order, joined by single carriage returns.
std::string joinSorted(std::vector<std::string> lines)
{
    std::sort(lines.begin(), lines.end());
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) out += '\r';
        out += lines[i];
    }
    return out;
}

// One line per key of `from` that `lang` lacks and whose text is not empty.
std::vector<std::string> missingLines(const TextMap& lang, const TextMap& from, std::string_view tail)
{
    std::vector<std::string> lines;
    for (const auto& [key, text] : from)
        if (!text.empty() && !lang.count(key)) lines.push_back(key + "=\"" + text + "\"" + std::string(tail));
    return lines;
}

} // namespace

Language::~Language()
{
    if (list_mc) list_mc->language_ = nullptr;
}

void Language::init(const XmlParser& xml, LanguageSetup setup)
{
    engine::log("ombrelLang 1.8");
    xml_ = &xml;
    setup_ = std::move(setup);
    langObjEn = readTexts("en");
}

void Language::setDefLangFiles(std::optional<std::string> font, std::optional<std::string> numbersFont)
{
    fontName = std::move(font);
    fontNumbers = std::move(numbersFont);
}

void Language::add_lang_xml(const std::string& id, std::optional<std::string> font,
                            std::optional<std::string> numbersFont)
{
    langs_obj[id] = langs_list.size();
    langs_list.push_back({id, std::move(font), std::move(numbersFont), {}});
}

// The longest text a language may give (the shipped ones stay under 300 bytes): a label of
// megabytes would take seconds to lay out and a wrapped one a picture of gigabytes.
constexpr std::size_t kMaxTextBytes = 1024;

// Cuts each text over the limit on a character boundary; one line names how many and the first.
void cutLongTexts(TextMap& texts, const std::string& file)
{
    std::size_t cut = 0;
    std::string first;
    for (auto& [key, text] : texts) {
        if (text.size() <= kMaxTextBytes) continue;
        std::size_t end = kMaxTextBytes;
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
        text.resize(end);
        if (cut++ == 0) first = key;
    }
    if (cut > 0)
        engine::log(file + ": " + std::to_string(cut) + " texts longer than " +
                    std::to_string(kMaxTextBytes) + " bytes cut, the first " + engine::logValue(first));
}

// The attributes of the file's first element. A file that is missing, broken or holds no
// element leaves the language with no texts of its own, with one log line saying why.
TextMap Language::readTexts(const std::string& id) const
{
    if (!xml_) return {};
    XmlResult read = xml_->loadFile(langFile(id), setup_.resourcesDir);
    if (!read.ok()) {
        // The reader logs a file it cannot open itself; a parse failure is logged here.
        if (!read.cannotOpen) engine::log(langFile(id) + ": " + read.error);
        return {};
    }
    if (!read.root) {
        engine::log(langFile(id) + ": no element, the language has no texts");
        return {};
    }
    TextMap texts = std::move(read.root->properties);
    cutLongTexts(texts, langFile(id));
    return texts;
}

void Language::loadSettings(const std::optional<std::string>& deviceId)
{
    const StoredFile stored = readStoredFile(setup_.documentsDir, "lang.settings", "ombrelLang: ");
    settingsWritable_ = stored.writable;
    if (stored.record) {
        const nlohmann::json& record = *stored.record;
        if (record.contains("current_id") && record["current_id"].is_string()) {
            const std::string id = record["current_id"].get<std::string>();
            if (isRegistered(id)) {
                setLanguage(id);
                return;
            }
            // An id this build does not know counts as no saved choice.
            engine::log("lang.settings: " + engine::logValue(id) + " is not supported.");
        }
    }
    setLanguage(deviceId && isRegistered(*deviceId) ? *deviceId : "en");
}

// A file that already holds the text is left alone (the choice is saved at every start).
void Language::saveDocument(const std::string& name, const std::string& text) const
{
    std::string why;
    logSaving(name, engine::writeFileIfChanged(setup_.documentsDir / name, text, &why), why);
}

void Language::saveSettings() const
{
    if (!settingsWritable_) {
        engine::log(refusedSaveLine(setup_.documentsDir, "lang.settings"));
        return;
    }
    saveDocument("lang.settings", nlohmann::json{{"current_id", current_id}}.dump());
}

bool Language::setLanguage(const std::string& id)
{
    const auto found = langs_obj.find(id);
    if (found == langs_obj.end()) {
        if (id == "zh") return setLanguage("zh_cn");
        engine::log(engine::logValue(id) + " is not supported.");
        return false;
    }
    const lang_record& record = langs_list[found->second];
    // A font with no value anywhere leaves its global as it was.
    if (const auto& main = record.fontName ? record.fontName : fontName; main && setup_.fontMain)
        *setup_.fontMain = *main;
    if (const auto& numbers = record.fontNumbers ? record.fontNumbers : fontNumbers;
        numbers && setup_.fontNumbers)
        *setup_.fontNumbers = numbers;
    if (resetHintBar) resetHintBar();
    engine::log("fonts: " + (setup_.fontMain ? *setup_.fontMain : std::string("none")) + " " +
                (setup_.fontNumbers && *setup_.fontNumbers ? **setup_.fontNumbers : std::string("none")));

    langObj = id == "en" ? langObjEn : readTexts(id);
    current_id = id;
    saveSettings();
    if (setup_.options_debug && id != "en") writeMissingLists(id);
    return true;
}

void Language::writeMissingLists(const std::string& id) const
{
    saveDocument("lang_un_" + id + "_en.txt", joinSorted(missingLines(*langObj, langObjEn, " ")));
    if (id == "jp")
        saveDocument("lang_un_" + id + "_ru.txt", joinSorted(missingLines(*langObj, readTexts("ru"), "")));
}

std::string Language::get_txt(std::string_view key) const
{
    if (!langObj) return std::string(key);
    const std::string k(key);
    if (const auto it = langObj->find(k); it != langObj->end()) return it->second;
    if (const auto it = langObjEn.find(k); it != langObjEn.end()) return it->second;
    return k;
}

void Language::addCurWord(const std::string& key, const std::string& text)
{
    // Before any language is set every text shows its key, so there is nothing to add to.
    if (langObj) langObj->emplace(key, text);
}

std::shared_ptr<FlagPicker> Language::showList(double x0, double y0, double dx, double dy, double scale,
                                               std::function<void()> callback)
{
    closeList();
    _open = true;
    act = std::move(callback);
    std::vector<std::shared_ptr<FlagItem>> items;
    for (std::size_t i = 0; i < langs_list.size(); ++i) {
        auto item = std::make_shared<FlagItem>();
        item->id = langs_list[i].id;
        item->x = x0 + dx * static_cast<double>(i);
        item->y = y0 + dy * static_cast<double>(i);
        item->w = 80 * scale;
        item->h = 50 * scale;
        item->scale = scale;
        item->image = "gfx/langs/lang_" + item->id + ".png";
        langs_list[i].mc = item;
        items.push_back(std::move(item));
    }
    list_mc = std::make_shared<FlagPicker>(*this, std::move(items));
    if (newPickerDisplay) list_mc->setView(newPickerDisplay(*list_mc));
    return list_mc;
}

void Language::closeList()
{
    _open = false;
    if (!list_mc) return;
    std::shared_ptr<FlagPicker> picker = std::move(list_mc);
    list_mc.reset();
    if (!picker->isRemoved()) picker->removeSelf();
}

std::string get_txt(const Language& language, std::string_view key)
{
    return language.get_txt(key);
}

std::string get_name_id(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (c == '`' || byte == 146 || c == '\'' || c == '#' || c == '/') continue;
        if (c == ' ' || c == '-')
            out += '_';
        else if (c >= 'A' && c <= 'Z')
            out += static_cast<char>(c - 'A' + 'a');
        else
            out += c;
    }
    return out;
}

namespace {

// "ll_CC.charset@modifier": the language is the leading run of letters; none for "C", "POSIX"
// and codes that are not two letters.
std::optional<std::string> languageOfLocale(std::string_view locale)
{
    std::string code;
    for (const char c : locale) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) break;
        code += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    if (code.size() != 2) return std::nullopt;
    return code;
}

} // namespace

std::optional<std::string> deviceLanguageCode(const EnvironmentLookup& lookup)
{
    const auto read = [&](const char* name) -> std::string_view {
        const char* value = lookup ? lookup(name) : std::getenv(name);
        return value ? value : "";
    };
    // The messages locale, as the C library resolves it.
    std::string_view locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (!(locale = read(name)).empty()) break;
    if (locale.empty() || locale == "C" || locale == "POSIX" || locale.substr(0, 2) == "C.")
        return std::nullopt;
    // LANGUAGE, a list of preferences split by ":", comes first unless the locale is "C".
    std::string_view preferences = read("LANGUAGE");
    while (!preferences.empty()) {
        const std::size_t colon = preferences.find(':');
        const std::string_view entry = preferences.substr(0, colon);
        if (!entry.empty()) return languageOfLocale(entry);
        preferences = colon == std::string_view::npos ? "" : preferences.substr(colon + 1);
    }
    return languageOfLocale(locale);
}

} // namespace game
