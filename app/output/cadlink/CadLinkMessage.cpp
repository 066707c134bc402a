/*
 * Builds the copy-data messages for the CAD link without sending them; the caller gets a filled
 * message, or none when the text is too long.
 */
#include "CadLinkMessage.h"

#include "QtText.h"
#include "WindowSystem.h"

// Stops the build if the limit here and the platform layer's drift apart.
static_assert(CadLinkMaxTextUnits == platform::maxCopyDataTextUnits);

std::optional<platform::Message> CadLinkMessage(platform::WindowHandle target,
                                                platform::WindowHandle sender, std::int32_t code,
                                                const QString& text) {
    // 255 units still pass, giving 512 bytes with the terminating zero; 256 are refused.
    if (text.size() > CadLinkMaxTextUnits)
        return std::nullopt;
    platform::Message message;
    message.type = platform::MessageType::CopyData;
    message.target = target;
    message.sender = sender;
    message.code = code;
    message.data = platform::copyDataBytes(platform::toU16String(text));
    return message;
}

platform::Message CadLinkReloadMessage(platform::WindowHandle target,
                                       platform::WindowHandle sender) {
    platform::Message message;
    message.type = platform::MessageType::CopyData;
    message.target = target;
    message.sender = sender;
    message.code = LinkReloadConfig;
    message.data = {0};
    return message;
}
