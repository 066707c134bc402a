#include "LangFileRecordFuzzTarget.h"

#include "FuzzCheck.h"
#include "LangFileRecord.h"

int FuzzLangFileRecord(const std::uint8_t* data, std::size_t size) {
    const QByteArray settings(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString name = ChosenLanguageFile::nameInBytes(settings);
    // Blanks and control characters at the ends are the file's, not the name's.
    FuzzCheck(name.isEmpty() || (name.front().unicode() > u' ' && name.back().unicode() > u' '));
    const QByteArray written = ChosenLanguageFile::bytesWithName(settings, name);
    FuzzCheck(ChosenLanguageFile::nameInBytes(written) == name);
    return 0;
}
