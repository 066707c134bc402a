/*
 * Writes a new definition file's first bytes and turns a failure into the user's text, preferring
 * a refusal's own explanation to the system's cause.
 */
#include "NewDefinitionFile.h"

#include <FctStrMessages.h>
#include <FileNotMadeText.h>
#include <SafeSaveFile.h>
#include <SaveRefusalTexts.h>

#include <cerrno>
#include <cstring>
#include <string_view>

QString MakeNewDefinitionFile(const QString& fileName, QByteArrayView bytes) {
    if (SaveFileContent(fileName, std::string_view(bytes.data(), std::size_t(bytes.size()))))
        return {};
    // Copied at once, because the calls made for the refusal text may overwrite errno.
    const int error = errno;
    // A save the protections refused says what refused it and whose it is.
    if (const QString refused = SaveRefusalText(fileName); !refused.isEmpty())
        return refused;
    return FillPlaceholders(FisUtilMsg::FileNotMade,
                            {fileName, QString::fromLocal8Bit(std::strerror(error))}, true);
}
