#pragma once

#include <QString>

class QFileDialog;

// The language lines of the language chooser's title and filter: they come
// from the language loaded so far, the default one, as no other is chosen
// yet.
inline constexpr int LangLineLanguageChoiceTitle = 699;
inline constexpr int LangLineLanguageChoiceFilter = 700;

// The open-file dialog that asks for a language file, starting in the program
// folder: the language files alone, by name, in a window wide enough to read
// them.
void SetupLanguageChoice(QFileDialog& dialog, const QString& programFolder);
// Asks for a language file with that dialog; empty when cancelled.
QString ChooseLanguageFile(const QString& programFolder);
