/*
 * Turns messages and replies into little-endian bytes of a fixed layout and back. The encoders
 * write their fields in order through put, whose returned pointer carries the position, while the
 * decoders read at fixed offsets through get, so both sides must change together.
 * requestDataLength judges a header alone, which tells a reader how many data bytes follow, and
 * decodeRequest runs the same check before it reads a field.
 */
#include "MessageWire.h"

#include <cstring>

namespace platform::wire {

namespace {

constexpr std::uint32_t requestMagic = 0x514D5653; // "SVMQ"
constexpr std::uint32_t replyMagic = 0x50525653;   // "SVRP"
constexpr std::uint16_t version = 1;

// Shifting the value out low byte first gives the same bytes on any host: the 16-bit number 0x0102
// becomes 02 01. The caller must have sizeof(T) bytes of room.
template <typename T> char* put(char* bytes, T value) {
    auto raw = static_cast<std::uint64_t>(value);
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        *bytes++ = static_cast<char>(raw & 0xFF);
        raw >>= 8;
    }
    return bytes;
}

// Starts at the highest byte and shifts down, so 02 01 gives 1, then 1 * 256 + 2 = 258. Nothing
// here checks the bounds; callers check the size first.
template <typename T> T get(std::string_view bytes, std::size_t offset) {
    std::uint64_t raw = 0;
    for (std::size_t i = sizeof(T); i-- > 0;)
        raw = raw << 8 | static_cast<std::uint8_t>(bytes[offset + i]);
    return static_cast<T>(raw);
}

bool isKnownType(std::uint16_t type) {
    switch (static_cast<MessageType>(type)) {
    case MessageType::CopyData:
    case MessageType::Restore:
    case MessageType::Activate:
    case MessageType::BringToFront:
    case MessageType::PlaceBelow:
        return true;
    // An enumerator of the type, yet refused as a request, so requestDataLength gives none for it.
    case MessageType::ActivateApp:
        return false;
    }
    return false;
}

} // namespace

std::string encodeRequest(const Message& message) {
    std::string bytes(requestHeaderSize + message.data.size(), '\0');
    char* next = put<std::uint32_t>(bytes.data(), requestMagic);
    next = put<std::uint16_t>(next, version);
    next = put<std::uint16_t>(next, static_cast<std::uint16_t>(message.type));
    next = put<std::uint64_t>(next, message.target);
    next = put<std::uint64_t>(next, message.sender);
    next = put<std::int64_t>(next, message.code);
    next = put<std::uint64_t>(next, message.other);
    next = put<std::uint32_t>(next, static_cast<std::uint32_t>(message.data.size()));
    next = put<std::uint32_t>(next, 0);
    if (!message.data.empty())
        std::memcpy(next, message.data.data(), message.data.size());
    return bytes;
}

std::optional<std::size_t> requestDataLength(std::string_view header) {
    // The size test must stay first, since the get calls after it read without a bounds check.
    if (header.size() < requestHeaderSize || get<std::uint32_t>(header, 0) != requestMagic ||
        get<std::uint16_t>(header, 4) != version || !isKnownType(get<std::uint16_t>(header, 6)))
        return std::nullopt;
    const auto length = get<std::uint32_t>(header, 40);
    if (length > maxDataSize)
        return std::nullopt;
    return length;
}

std::optional<Message> decodeRequest(std::string_view bytes) {
    const auto length = requestDataLength(bytes);
    // The size must match exactly: a header announcing 5 data bytes needs 53 bytes in all, and
    // extra bytes are refused like missing ones.
    if (!length || bytes.size() != requestHeaderSize + *length)
        return std::nullopt;
    Message message;
    message.type = static_cast<MessageType>(get<std::uint16_t>(bytes, 6));
    message.target = get<std::uint64_t>(bytes, 8);
    message.sender = get<std::uint64_t>(bytes, 16);
    message.code = get<std::int64_t>(bytes, 24);
    message.other = get<std::uint64_t>(bytes, 32);
    const auto data = bytes.substr(requestHeaderSize);
    message.data.assign(data.begin(), data.end());
    return message;
}

std::string encodeReply(const Reply& reply) {
    char bytes[replySize];
    encodeReply(reply, bytes);
    return {bytes, replySize};
}

void encodeReply(const Reply& reply, char (&bytes)[replySize]) {
    char* next = put<std::uint32_t>(bytes, replyMagic);
    next = put<std::uint16_t>(next, static_cast<std::uint16_t>(reply.status));
    next = put<std::uint16_t>(next, 0);
    put<std::int64_t>(next, reply.result);
}

std::optional<Reply> decodeReply(std::string_view bytes) {
    if (bytes.size() != replySize || get<std::uint32_t>(bytes, 0) != replyMagic)
        return std::nullopt;
    const auto status = get<std::uint16_t>(bytes, 4);
    // Checked before the cast so that only the two enumerators come out; a new ReplyStatus value
    // needs a higher bound here.
    if (status > 1)
        return std::nullopt;
    return Reply{static_cast<ReplyStatus>(status), get<std::int64_t>(bytes, 8)};
}

} // namespace platform::wire
