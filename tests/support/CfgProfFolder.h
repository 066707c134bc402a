#pragma once

#include "TextFileTestSupport.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

// Writes every file a default profile configuration names (blocks, band
// table, layer and linetype files) and a code file into the program folder,
// so that the options form's checks pass until a test breaks one.
inline void WriteCfgProfFiles(const QString& programFolder) {
    const auto write = [&programFolder](const char* name, const QByteArray& bytes) {
        QFile file(QDir(programFolder).filePath(QString::fromLatin1(name)));
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    };
    for (const char* block : {"Pnt.dwg", "Decliv.dwg", "CartExLong.dwg", "CartExTran.dwg"})
        write(block, "block");
    const auto text = [](const QStringList& lines) {
        return TextFileBytes(lines, platform::TextEncoding::Utf16LE);
    };
    write("Sorvan.rtb",
          text({QStringLiteral("Nume puncte;Point names;1"), QStringLiteral("Cote;Levels;1")}));
    write("Sorvan.lay", text({QStringLiteral("SRN_POINTS;7")}));
    write("Sorvan.lin", text({QStringLiteral("*LAX,axis")}));
    write("codes.cod", text({QStringLiteral("ST=Stalp=1")}));
}
