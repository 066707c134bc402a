#pragma once

#include "WindowTypes.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The bytes of a message between processes (see docs/architecture.md,
// "Platform layer"). All numbers little endian.
//
// Request: 48-byte header, then `length` data bytes.
//   0 u32 magic "SVMQ"   4 u16 version (1)   6 u16 message type
//   8 u64 target        16 u64 sender       24 i64 code
//  32 u64 other         40 u32 length       44 u32 reserved (0)
// Reply: 16 bytes.
//   0 u32 magic "SVRP"   4 u16 status (0 handled, 1 no such window)   6 u16 reserved
//   8 i64 result
namespace wire {

inline constexpr std::size_t requestHeaderSize = 48;
inline constexpr std::size_t replySize = 16;
// Larger requests are dropped by the receiver and refused by the sender.
inline constexpr std::size_t maxDataSize = 64 * 1024;

enum class ReplyStatus : std::uint16_t { Handled = 0, NoSuchWindow = 1 };

struct Reply {
    ReplyStatus status = ReplyStatus::Handled;
    std::int64_t result = 0;
};

std::string encodeRequest(const Message& message);
// The data length a header announces; none when the header is not a valid
// request header (wrong magic or version, unknown type, data too long).
std::optional<std::size_t> requestDataLength(std::string_view header);
// A whole request (header and data).
std::optional<Message> decodeRequest(std::string_view bytes);

std::string encodeReply(const Reply& reply);
void encodeReply(const Reply& reply, char (&bytes)[replySize]);
std::optional<Reply> decodeReply(std::string_view bytes);

} // namespace wire
} // namespace platform
