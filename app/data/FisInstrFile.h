#pragma once

#include "FileReadResult.h"

#include <QString>

// The instrument definitions file: a settings file (MemIniFile rules) beside
// the program, one section per instrument. The sections are numbered in file
// order from 0, the number a point file type gives; the section name is the
// instrument's name and its keys are the other InstrRec fields by name:
// Descr, Ext, Port, Baudrate, DataBits, StopBits, Parity, FlowCtrl (integers),
// AcceptAlphaChar, Supress0 (0 or 1), FormatData, TextMask1, TextMask2,
// LinIniTx, LinFinTx (texts). A missing key takes the field's empty value.
inline const QString InstrFileName = QStringLiteral("Sorvan-instruments.ini");

// Replaces InstrList by the definitions of the file; false (the list
// emptied) when the file is missing or cannot be read.
bool LoadInstrFile(const QString& fileName);
// LoadInstrFile as the readers' shared result: Read, NoFile or Unreadable.
FileReadResult ReadInstrFile(const QString& fileName);

// Loads the instrument definitions file of the program folder; the program
// calls it once at start.
bool LoadProgramInstruments();
