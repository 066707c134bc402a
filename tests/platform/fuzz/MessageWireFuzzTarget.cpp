// Fuzz target of the message link's wire decoding. Whatever the bytes,
// decoding ends with a message or none, never a crash; a request the receiver
// accepts announces the length it has and encodes back to the same bytes,
// and so does a reply.
#include "MessageWire.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace platform;

int FuzzMessageWire(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto length = wire::requestDataLength(bytes);
    if (length && *length > wire::maxDataSize)
        std::abort();
    if (const auto message = wire::decodeRequest(bytes)) {
        const std::string again = wire::encodeRequest(*message);
        // The reserved field is not kept: compare the rest.
        if (!length || size != wire::requestHeaderSize + *length || again.size() != size ||
            again.substr(0, 44) != bytes.substr(0, 44) || again.substr(48) != bytes.substr(48))
            std::abort();
    } else if (length && size == wire::requestHeaderSize + *length) {
        std::abort();
    }
    if (const auto reply = wire::decodeReply(bytes)) {
        const std::string again = wire::encodeReply(*reply);
        if (again.substr(0, 6) != bytes.substr(0, 6) || again.substr(8) != bytes.substr(8))
            std::abort();
    }
    return 0;
}
