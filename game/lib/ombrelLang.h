#pragma once

#include "game/lib/ombrelXML.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class FlagPicker;
class FlagPickerView;
struct FlagItem;

using TextMap = std::map<std::string, std::string>;

struct lang_record
{
    std::string id;
    std::optional<std::string> fontName;
    std::optional<std::string> fontNumbers;
    std::weak_ptr<FlagItem> mc; // its flag while a picker exists
};

// Where the language object reads and writes, given by the start-up.
struct LanguageSetup
{
    std::filesystem::path resourcesDir;
    std::filesystem::path documentsDir;
    bool options_debug = false; // write the lists of texts a language lacks
    // The font globals every text builder reads (fontMain: empty is the system font);
    // `setLanguage` sets them. They must outlive the object.
    std::string* fontMain = nullptr;
    std::optional<std::string>* fontNumbers = nullptr;
};

// The texts of the game in the current language, with English and then the key as fallbacks.
// Languages are registered by id; the texts of one live in "data/lang_<id>.xml" as the
// attributes of its first element. The player's choice is kept in "lang.settings".
class Language
{
public:
    Language() = default;
    ~Language();
    Language(const Language&) = delete;
    Language& operator=(const Language&) = delete;

    // Builds the object: reads the English texts (`new`). The reader must outlive the object.
    void init(const XmlParser& xml, LanguageSetup setup);

    void setDefLangFiles(std::optional<std::string> font, std::optional<std::string> numbersFont);
    void add_lang_xml(const std::string& id, std::optional<std::string> font = {},
                      std::optional<std::string> numbersFont = {});
    // Chooses the first language: the saved one, else the device's when registered, else "en".
    void loadSettings(const std::optional<std::string>& deviceId);
    void saveSettings() const;
    // False when the id is not registered (nothing changes then).
    bool setLanguage(const std::string& id);
    std::string get_txt(std::string_view key) const;
    // Gives the current language a text it lacks; an existing text stays.
    void addCurWord(const std::string& key, const std::string& text);
    const std::vector<lang_record>& getList() const { return langs_list; }
    bool isRegistered(const std::string& id) const { return langs_obj.count(id) > 0; }

    // The flag picker: one flag per registered language from (x0, y0) in steps of (dx, dy).
    std::shared_ptr<FlagPicker> showList(double x0, double y0, double dx, double dy, double scale,
                                         std::function<void()> callback);
    void closeList();

    std::optional<TextMap> langObj; // none until a language is set
    std::string current_id;
    std::vector<lang_record> langs_list;
    std::map<std::string, std::size_t> langs_obj; // id -> index in langs_list
    static const std::map<std::string, std::string> lang_names;
    std::optional<std::string> fontName;
    std::optional<std::string> fontNumbers;
    TextMap langObjEn;

    std::shared_ptr<FlagPicker> list_mc;
    bool _open = false;
    static constexpr double _item_rr = 676; // squared hit radius of a flag, screen units
    std::function<void()> act;

    // Removes the hint bar's background and text so the next hint is built in the new font.
    std::function<void()> resetHintBar;
    // Draws a new picker; without it the picker runs undrawn.
    std::function<std::unique_ptr<FlagPickerView>(FlagPicker&)> newPickerDisplay;

private:
    TextMap readTexts(const std::string& id) const;
    void writeMissingLists(const std::string& id) const;
    void saveDocument(const std::string& name, const std::string& text) const;

    const XmlParser* xml_ = nullptr;
    LanguageSetup setup_;
    bool settingsWritable_ = true; // false: "lang.settings" is there but could not be read
};

// The text of a key: the current language's, else the English one, else the key itself.
std::string get_txt(const Language& language, std::string_view key);

// The normal form of a name used as a key or file name ("Hello World-2/x#'s" ->
// "hello_world_2xs").
std::string get_name_id(std::string_view text);

// The device's preferred language as a two-letter code ("ru_RU.UTF-8" -> "ru"), in the C
// library's order: the first entry of LANGUAGE, then LC_ALL, LC_MESSAGES, LANG; LANGUAGE counts
// only when that locale is set and not "C" or "POSIX" (then there is none). The lookup is
// injectable for tests.
// An empty lookup reads the process environment.
using EnvironmentLookup = std::function<const char*(const char*)>;
std::optional<std::string> deviceLanguageCode(const EnvironmentLookup& lookup = {});

} // namespace game
