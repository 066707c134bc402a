#pragma once

#include <QString>

// Asks for a language file with the open-file dialog, starting in the
// program folder; empty when cancelled.
QString ChooseLanguageFile(const QString& programFolder);
