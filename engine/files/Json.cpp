#include "engine/files/Json.h"

namespace engine {

using nlohmann::json;

std::optional<json> parseJson(std::string_view text, std::string* error)
{
    // The parser itself keeps its nesting on the heap; the callback drops anything too deep
    // before it is built, and the text is then refused whole.
    bool tooDeep = false;
    const json::parser_callback_t bound = [&tooDeep](int depth, json::parse_event_t event, json&) {
        if ((event == json::parse_event_t::object_start || event == json::parse_event_t::array_start) &&
            depth >= kMaxJsonDepth)
            tooDeep = true;
        return !tooDeep;
    };
    json value = json::parse(text.begin(), text.end(), bound, false);
    if (tooDeep) {
        if (error) *error = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return std::nullopt;
    }
    if (value.is_discarded()) {
        if (error) *error = "not JSON";
        return std::nullopt;
    }
    return value;
}

std::string jsonSnippet(const json& value, std::size_t maxBytes)
{
    std::string text = value.dump(-1, ' ', false, json::error_handler_t::replace);
    if (text.size() <= maxBytes) return text;
    // Cut on a character boundary, not inside a UTF-8 sequence.
    std::size_t cut = maxBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text.resize(cut);
    return text + "...";
}

} // namespace engine
