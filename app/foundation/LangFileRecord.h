#pragma once

#include <QString>

// The record of the language file the user chose: "Product info"/
// "LanguageFile" of the program's settings file. It is read from the file
// once per run and then remembered.
class ChosenLanguageFile {
public:
    // The remembered name, read from the settings file at the first call
    // (blanks at both ends removed; empty when the key or the file is missing).
    QString read(const QString& iniFileName);
    // Remembers the name unchanged and writes it to the settings file at once.
    void write(const QString& name, const QString& iniFileName);

private:
    QString name_;
    bool read_ = false;
};

// The record of this run.
QString ReadLangFileName(const QString& iniFileName);
void WriteLangFileName(const QString& name, const QString& iniFileName);
