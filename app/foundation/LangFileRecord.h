#pragma once

#include <QByteArray>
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

    // The same on a settings file's bytes held in memory: the name recorded
    // in them, and the bytes write would leave in the file with the name.
    static QString nameInBytes(const QByteArray& settings);
    static QByteArray bytesWithName(const QByteArray& settings, const QString& name);

private:
    QString name_;
    bool read_ = false;
};

// The record of this run.
QString ReadLangFileName(const QString& iniFileName);
void WriteLangFileName(const QString& name, const QString& iniFileName);
