// The relay's packet decoder on any bytes: it never reads outside them, gives a reason for every
// refusal, and what it accepts is a message that encodes to bytes decoding to the same message.

#include "engine/net/realtime/Wire.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace wire = engine::wire;
    std::string why;
    const auto message = wire::decode(std::span<const std::uint8_t>(data, size), &why);
    if (!message) {
        if (why.empty()) std::abort();
        return 0;
    }
    const std::vector<std::uint8_t> bytes = wire::encode(*message);
    if (bytes.empty() || bytes.size() > wire::kMaxPacketBytes) std::abort();
    if (wire::decode(bytes) != message) std::abort();
    wire::opName(wire::opOf(*message));
    return 0;
}
