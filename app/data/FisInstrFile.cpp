/*
 * Fills the program-wide instrument list from a settings file, one record per section. The
 * position of a section in the file becomes the instrument number that TTradCoo::Create expects,
 * so reordering sections changes which instrument a stored number means. All loading passes
 * through ReadInstrFile, and LoadInstrFile reduces its result to a yes or no.
 */
#include "FisInstrFile.h"

#include "FisInstr.h"
#include "MemIniFile.h"
#include "ProgramPaths.h"

#include <QFileInfo>

namespace {

InstrRec ReadInstrument(const MemIniFile& file, const QString& section) {
    const QString none;
    InstrRec rec;
    rec.Nume = section;
    rec.Descr = file.ReadString(section, QStringLiteral("Descr"), none);
    rec.Ext = file.ReadString(section, QStringLiteral("Ext"), none);
    rec.Port = file.ReadInteger(section, QStringLiteral("Port"), 0);
    rec.Baudrate = file.ReadInteger(section, QStringLiteral("Baudrate"), 0);
    rec.DataBits = file.ReadInteger(section, QStringLiteral("DataBits"), 0);
    rec.StopBits = file.ReadInteger(section, QStringLiteral("StopBits"), 0);
    rec.Parity = file.ReadInteger(section, QStringLiteral("Parity"), 0);
    rec.FlowCtrl = file.ReadInteger(section, QStringLiteral("FlowCtrl"), 0);
    rec.AcceptAlphaChar = file.ReadBool(section, QStringLiteral("AcceptAlphaChar"), false);
    rec.FormatData = file.ReadString(section, QStringLiteral("FormatData"), none);
    rec.TextMask1 = file.ReadString(section, QStringLiteral("TextMask1"), none);
    rec.TextMask2 = file.ReadString(section, QStringLiteral("TextMask2"), none);
    rec.Supress0 = file.ReadBool(section, QStringLiteral("Supress0"), false);
    rec.LinIniTx = file.ReadString(section, QStringLiteral("LinIniTx"), none);
    rec.LinFinTx = file.ReadString(section, QStringLiteral("LinFinTx"), none);
    return rec;
}

} // namespace

bool LoadInstrFile(const QString& fileName) {
    return ReadInstrFile(fileName).ok();
}

FileReadResult ReadInstrFile(const QString& fileName) {
    // Cleared before any check, so a failed load leaves no instruments rather than the old ones.
    InstrList().clear();
    // Tested apart from the load so that a missing file is reported as NoFile and not as
    // unreadable.
    if (!QFileInfo(fileName).isFile())
        return {FileReadStatus::NoFile, 0, QStringLiteral("No file %1").arg(fileName), 0};
    MemIniFile file(fileName);
    if (!file.LoadFromFile())
        return FileReadResult::unreadable(fileName);
    // Appending in section order gives the numbers: the third section becomes instrument 2.
    for (const QString& section : file.ReadSections())
        InstrList().append(ReadInstrument(file, section));
    return {};
}

bool LoadProgramInstruments() {
    return LoadInstrFile(ProgramPaths::programFile(InstrFileName));
}
