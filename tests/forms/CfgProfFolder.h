#pragma once

#include "TempProgramFolder.h"

#include <QString>

// A program folder holding every file a default profile configuration names
// (blocks, band table, layer and linetype files) and a code file, so that the
// options form's checks pass until a test breaks one.
inline void WriteCfgProfFiles(const TempProgramFolder& folder) {
    for (const char* block : {"Pnt.dwg", "Decliv.dwg", "CartExLong.dwg", "CartExTran.dwg"})
        folder.writeFile(QString::fromLatin1(block), "block");
    folder.writeTextFile(QStringLiteral("Sorvan.rtb"), {QStringLiteral("Nume puncte;Point names;1"),
                                                        QStringLiteral("Cote;Levels;1")});
    folder.writeTextFile(QStringLiteral("Sorvan.lay"), {QStringLiteral("SRN_POINTS;7")});
    folder.writeTextFile(QStringLiteral("Sorvan.lin"), {QStringLiteral("*LAX,axis")});
    folder.writeTextFile(QStringLiteral("codes.cod"), {QStringLiteral("ST=Stalp=1")});
}
