// The battle map document on any bytes: reading never crashes, and what was read writes and
// reads back to the same document (after the first write, whose text is then stable).

#include "engine/Log.h"
#include "game/battle/map/MapDocument.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static const engine::QuietLog quiet;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<game::map_obj> read = game::parseMapDocument(text, "fuzz.json");
    if (!read) return 0;
    // Writing may replace text that is not UTF-8; from then on the round trip is exact.
    const std::string written = game::encodeMapDocument(*read);
    const std::optional<game::map_obj> again = game::parseMapDocument(written, "written.json");
    if (!again) std::abort();
    const std::string rewritten = game::encodeMapDocument(*again);
    if (rewritten != written) std::abort();
    const std::optional<game::map_obj> third = game::parseMapDocument(rewritten, "rewritten.json");
    if (!third || !(*third == *again)) std::abort();
    if (again->nodes.size() != read->nodes.size() || again->units.size() != read->units.size()) std::abort();
    return 0;
}
