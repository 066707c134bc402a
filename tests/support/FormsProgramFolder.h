#pragma once

#include "CfgProfFolder.h"
#include "ProgramRun.h"

#include <QDir>
#include <QString>

// Points the run's files (configuration, settings, exchange files) into
// `programFolder`, which then holds every file the default configuration
// names, so that any form opens as in a program folder of its own.
inline void UseFormsProgramFolder(const QString& programFolder) {
    WriteCfgProfFiles(programFolder);
    const QDir folder(programFolder);
    TProgramFiles& files = ProgramRun().files;
    files.programFolder = programFolder + u'/';
    files.configFile = folder.filePath(QStringLiteral("Sorvan.cfg"));
    files.settingsFile = folder.filePath(QStringLiteral("Sorvan.ini"));
    files.exchangeFile = folder.filePath(QStringLiteral("Entities.lsp"));
    files.tempExchangeFile = folder.filePath(QStringLiteral("Sorvan.$$$"));
}
