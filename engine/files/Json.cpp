/*
 * Parses JSON with a limit on nesting and makes short texts of values for logs. parseJson() feeds
 * nlohmann's SAX parser into BoundedDomBuilder, which counts open containers and passes each event
 * on to the library's tree builder. An event that returns false stops the parse, and parseJson()
 * then turns the builder's flags into an error text.
 */
#include "engine/files/Json.h"

namespace engine {

using nlohmann::json;

namespace {

// nlohmann's own tree builder with a depth count in front of it. Stopping at the first container
// too deep keeps the work linear: the callback parser it replaces walked every parent container
// again each time an object closed.
class BoundedDomBuilder
{
public:
    // The false turns exceptions off: a syntax error is recorded in dom_ and shows in failed().
    explicit BoundedDomBuilder(json& root) : dom_(root, false) {}

    bool tooDeep() const { return tooDeep_; }
    bool failed() const { return tooDeep_ || dom_.is_errored(); }

    bool null() { return dom_.null(); }
    bool boolean(bool value) { return dom_.boolean(value); }
    bool number_integer(json::number_integer_t value) { return dom_.number_integer(value); }
    bool number_unsigned(json::number_unsigned_t value) { return dom_.number_unsigned(value); }
    bool number_float(json::number_float_t value, const json::string_t& text)
    {
        return dom_.number_float(value, text);
    }
    bool string(json::string_t& value) { return dom_.string(value); }
    bool binary(json::binary_t& value) { return dom_.binary(value); }
    bool start_object(std::size_t size) { return enter() && dom_.start_object(size); }
    bool key(json::string_t& value) { return dom_.key(value); }
    bool end_object() { return leave() && dom_.end_object(); }
    bool start_array(std::size_t size) { return enter() && dom_.start_array(size); }
    bool end_array() { return leave() && dom_.end_array(); }
    template <typename Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& ex)
    {
        return dom_.parse_error(position, token, ex);
    }

private:
    // Tested before counting: with a limit of 64, the 64th nested container finds depth_ at 63 and
    // opens, the 65th finds 64 and stops the parse.
    bool enter()
    {
        if (depth_ >= kMaxJsonDepth) {
            tooDeep_ = true;
            return false;
        }
        ++depth_;
        return true;
    }
    bool leave()
    {
        --depth_;
        return true;
    }

    nlohmann::detail::json_sax_dom_parser<json> dom_;
    int depth_ = 0;
    bool tooDeep_ = false;
};

} // namespace

std::optional<json> parseJson(std::string_view text, std::string* error)
{
    json value;
    BoundedDomBuilder builder(value);
    const bool parsed = json::sax_parse(text.begin(), text.end(), &builder);
    // Asked first, because failed() is true for this case too and would give the less exact
    // message.
    if (builder.tooDeep()) {
        if (error) *error = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return std::nullopt;
    }
    if (!parsed || builder.failed()) {
        if (error) *error = "not JSON";
        return std::nullopt;
    }
    return value;
}

std::string jsonSnippet(const json& value, std::size_t maxBytes)
{
    // An indent of -1 gives one line; the replace handler puts a substitute character for invalid
    // UTF-8, where the default would throw.
    std::string text = value.dump(-1, ' ', false, json::error_handler_t::replace);
    if (text.size() <= maxBytes) return text;
    // Cut on a character boundary, not inside a UTF-8 sequence.
    std::size_t cut = maxBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    // Here `cut` is at the start of a character. For the five bytes of "é" with an a before it, in
    // quotes, and maxBytes 3, byte 3 is the second half of é, so two bytes stay. The dots come on
    // top of maxBytes.
    text.resize(cut);
    return text + "...";
}

} // namespace engine
