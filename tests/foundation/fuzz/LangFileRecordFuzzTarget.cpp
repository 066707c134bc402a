#include "LangFileRecordFuzzTarget.h"

#include "FuzzInputFile.h"
#include "LangFileRecord.h"

int FuzzLangFileRecord(const std::uint8_t* data, std::size_t size) {
    const QString fileName = WriteFuzzInputFile("lang-record", "ini", data, size);
    ChosenLanguageFile record;
    const QString name = record.read(fileName);
    // Blanks and control characters at the ends are the file's, not the name's.
    FuzzCheck(name.isEmpty() || (name.front().unicode() > u' ' && name.back().unicode() > u' '));
    record.write(name, fileName);
    FuzzCheck(ChosenLanguageFile().read(fileName) == name);
    QFile::remove(fileName);
    return 0;
}
