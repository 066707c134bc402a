#pragma once

#include "AngleSymbols.h"
#include "DateFormatSettings.h"

#include <QChar>
#include <QString>

#include <cstdint>
#include <limits>

class QObject;

// The value rule of a grid column or cell editor: whether a cell text is
// acceptable (validity code 0 valid, 1 no value of the kind, 2 out of range),
// what the grid shows for it, and which keys a cell admits while typing. A
// format never changes the cell text itself.

enum TCellType {
    ctString,
    ctReal,
    ctAngle,
    ctInteger,
    ctHexa,
    ctCadColor,
    ctColor,
    ctOnOff,
    ctDate
};
enum TStringCase { scNormal, scUpperCase, scLowerCase };
enum TStringType { stNormal, stLayer, stCodPct, stNrPct };

class TCellFormat {
public:
    // Owner is the cell editor that holds the format (nothing else uses it).
    // DateSettings is the date format the program's cell formats start with.
    explicit TCellFormat(QObject* Owner = nullptr,
                         const TDateFormatSettings& DateSettings = TDateFormatSettings());

    // Every property below and the owner; FSForDate stays as it is.
    void Assign(const TCellFormat& Source);
    void AssignTo(TCellFormat& Dest) const;

    QObject* Owner() const { return FOwner; }

    int IsValidFormat(const QString& Text) const;
    // True when the text is valid; else the text becomes the marker of the
    // type ("#NUM", "#RANGE", "#CADCOLOR", "#COLOR", "#DATE").
    bool IsValidFormatAndSetText(QString& Text) const;
    // The display text of a valid cell text; an invalid one unchanged.
    QString FormatText(const QString& Text) const;

    void SetCellFormatReal(int NrZec, double MinRl, double MaxRl);
    // UseAsReal: decimal degrees with NrZecGrd decimals; else degrees, minutes
    // and seconds with NrZecSec decimals and, with UseNSEW, N/S (IsLatitude)
    // or E/W letters. A null ChGrd or ChMin gives the default sign; a null ChSec
    // writes no second sign.
    void SetCellFormatAngle(bool UseAsReal, bool IsLatitude, bool UseNSEW, int NrZecGrd,
                            int NrZecSec, QChar ChGrd, QChar ChMin, QChar ChSec, double MinAng,
                            double MaxAng);

    // The bounds with the excluded ends taken off: integers by 1 (in 64 bits),
    // reals by 1e-12.
    std::int64_t LowerInteger() const;
    std::int64_t UpperInteger() const;
    double LowerReal() const;
    double UpperReal() const;

    TCellType CellType = ctString;
    TStringCase StringCase = scNormal;
    TStringType StringType = stNormal;
    bool DelSpIniFin = true;
    // ctString: longest text (0 no limit); ctHexa: fewest digits.
    std::int32_t MaxLengthStr = 0;
    std::int32_t MinInteger = 0;
    std::int32_t MaxInteger = std::numeric_limits<std::int32_t>::max();
    std::int32_t IniInteger = 0;
    double MinReal = 0;
    double MaxReal = 0;
    double IniReal = 0;
    std::uint8_t NrZecReal = 3;
    bool UseShortZero = false;
    bool ClearLastZero = false;
    bool IncludeMin = true;
    bool IncludeMax = true;
    bool DrawTxtColor = false;
    bool DrawBoxColor = false;
    bool AngUsePlusMinus = true;
    QChar AngSignPlus = u'+';
    QChar AngSignMinus = u'-';
    QChar AngCharGrd = DegreeChar;
    QChar AngCharMin = MinuteChar;
    QChar AngCharSec = SecondChar;

    // Not copied by Assign: each format keeps its own.
    TDateFormatSettings FSForDate;

private:
    QString FormatRealText(const QString& Text) const;
    QString FormatHexaText(const QString& Text) const;

    QObject* FOwner;
};

// The typing filter of a cell: the character to insert for Key (possibly
// changed) or a null character when the key is refused. Text is the current
// text of the editor.
QChar FilterCellKey(QChar Key, const QString& Text, QChar ChGrd, QChar ChMin, QChar ChSec,
                    TCellType CellType, TStringCase StringCase);
