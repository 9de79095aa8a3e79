// The XML reader on any bytes: it never crashes, never recurses into a deep document, and a
// document it accepts reads the same a second time.

#include "game/lib/ombrelXML.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const game::XmlParser parser;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const game::XmlResult first = parser.ParseXmlText(text);
    if (first.ok() == !first.error.empty()) std::abort();
    const game::XmlResult second = parser.ParseXmlText(text);
    if (first.error != second.error || first.root.has_value() != second.root.has_value()) std::abort();
    if (first.root && first.root->properties != second.root->properties) std::abort();
    // The decoding of a text is defined on any bytes too.
    parser.FromXmlString(text);
    return 0;
}
