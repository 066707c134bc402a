/*
 * Loads a file of coordinate points into the record list E and writes E back under the same file
 * name. Loading goes from bytes to text lines to records, and saving formats the records into
 * lines and encodes them. The encoding of the loaded text is kept in FDefaultEncoding, and
 * SaveToFile without arguments writes with it. E is replaced in one step after the last line, so a
 * cancelled load leaves the earlier points in place.
 */
#include "FisGeoCoo.h"

#include "FctStrEdit.h"
#include "FileReadError.h"
#include "FisCooTextLines.h"
#include "FisUtil.h"
#include "MessageSink.h"
#include "PointFileBytes.h"

#include <QtText.h>

#include "SafeSaveFile.h"
#include <QStringList>

TCooLoadResult TGeoCoo::Load() {
    const FileReadResult result = ReadFile();
    // Only an unreadable file becomes an exception; a blank name, a missing file or one that is
    // too large comes back as an ordinary result code.
    if (result.status == FileReadStatus::Unreadable)
        throw FileReadError(FFileName);
    return TCooLoadResult(result.code);
}

FileReadResult TGeoCoo::ReadFile() {
    if (TrimSpaces(FFileName).isEmpty())
        return CooReadResult(TCooLoadResult::NoFileName, FFileName, 0, false);
    const TPointFileBytes read = ReadPointFileBytes(FFileName);
    switch (read.Result) {
    case TPointFileRead::Read:
        break;
    case TPointFileRead::NoFile:
        return CooReadResult(TCooLoadResult::FileMissing, FFileName, 0, false);
    case TPointFileRead::TooLarge:
        return CooReadResult(TCooLoadResult::TooLarge, FFileName, 0, false);
    case TPointFileRead::Unreadable:
        return FileReadResult::unreadable(FFileName, CooNothingLoaded);
    }
    return CooReadResult(LoadFromBytes(read.Bytes()), FFileName, 0, Terminated());
}

TCooLoadResult TGeoCoo::LoadFromBytes(QByteArrayView bytes) {
    platform::TextEncoding encoding = FDefaultEncoding;
    const QStringList lines = TextLinesFromBytes(bytes, &encoding);
    return LoadLines(lines, encoding);
}

TCooLoadResult TGeoCoo::LoadLines(const QStringList& lines, platform::TextEncoding encoding) {
    // Stored before the check for lines, so even an empty text changes the encoding of the next
    // plain SaveToFile.
    FDefaultEncoding = encoding;
    if (lines.isEmpty())
        return TCooLoadResult::NothingLoaded;

    // The records grow with the lines that are kept, never with the count of
    // lines alone: a file of empty lines reserves nothing.
    std::vector<TRecGeoCoo> loaded;
    StartProgress(int(lines.size()));
    for (int i = 0; i < int(lines.size()); ++i) {
        if (Terminated()) {
            EndProgress();
            // A cancel returns the same code as a text without points, but here E keeps its old
            // records.
            return TCooLoadResult::NothingLoaded;
        }
        StepProgress(i);
        const QString line = TrimSpaces(lines[i]);
        if (line.isEmpty())
            continue;
        TRecGeoCoo rec;
        const bool ok = FIsCsv ? ParseDelimGeoLine(line, FChDesp, rec.DP, rec.Phi, rec.Lam, rec.He,
                                                   rec.Cod, FInvPL, FRecordInfoLine)
                               : ParseBlankGeoLine(line, rec.DP, rec.Phi, rec.Lam, rec.He, rec.Cod,
                                                   FInvPL, FRecordInfoLine);
        if (!ok && !FRecordInfoLine)
            continue;
        rec.Cod = TrimSpaces(rec.Cod);
        // A line becomes an info record when it does not parse or when its code is InfoLineCode.
        // The trimmed line is kept whole for saving, and the coordinates are zeroed so that
        // nothing the parser put there remains.
        if (FRecordInfoLine && (!ok || rec.Cod == InfoLineCode)) {
            rec.codIsInfoLine = true;
            rec.InfoLine = line;
            rec.Phi = rec.Lam = rec.He = 0;
            rec.Cod = InfoLineCode;
        }
        loaded.push_back(std::move(rec));
    }
    const bool filled = !loaded.empty();
    // This also runs when no line was kept, so a text of blank lines empties E.
    E = std::move(loaded);
    EndProgress();
    return filled ? TCooLoadResult::Loaded : TCooLoadResult::NothingLoaded;
}

bool TGeoCoo::SaveToFile() {
    return SaveToFile(FDefaultEncoding);
}

bool TGeoCoo::SaveToFile(platform::TextEncoding encoding) {
    // Nothing to save counts as success and leaves the file on disk untouched.
    if (E.empty() || TrimSpaces(FFileName).isEmpty())
        return true;
    // The whole content is built in memory first, so a cancel returns false without a message and
    // before the file is written.
    std::string bytes;
    if (!FileBytes(encoding, bytes))
        return false;
    const bool written = SaveFileContent(FFileName, bytes);
    if (!written)
        CurrentMessageSink().showCannotSave(FFileName);
    return written;
}

bool TGeoCoo::FileBytes(platform::TextEncoding encoding, std::string& bytes) {
    const bool padName = FChDesp == u'\t';
    std::vector<std::u16string> lines;
    lines.reserve(E.size());
    StartProgress(GetSize() - 1);
    for (int i = 0; i < GetSize(); ++i) {
        if (Terminated()) {
            EndProgress();
            return false;
        }
        StepProgress(i);
        const TRecGeoCoo& rec = E[std::size_t(i)];
        lines.push_back(platform::toU16String(rec.codIsInfoLine ? InfoLineText(rec.InfoLine)
                                                                : GetLinGeoCoo(i, padName)));
    }
    bytes = platform::encodeTextLines(lines, encoding);
    EndProgress();
    return true;
}
