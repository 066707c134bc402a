#pragma once

#include "UMconst.h"

#include <QChar>
#include <QString>
#include <QStringView>

// Angles and coordinates as text and back, in the formats the user chose for
// point grids and files, and the parsers of point text lines.

// The largest coordinate magnitude a point text may give.
inline constexpr double CoordLimit = 1.6E306;

struct TAngleConvParams {
    int NrZecSec; // decimals of the seconds
    int NrZecGrd; // decimals of decimal degrees
    bool UseNSEW; // hemisphere letters instead of a minus sign
    QChar ChGrd;  // written after the degrees; null writes nothing
    QChar ChMin;  // written after the minutes; null writes nothing
    QChar ChSec;  // written after the seconds; null writes nothing
};

struct TCoordConvParams {
    int NrZecXYZ; // decimals of ctXYZ coordinates
    int NrZecHe;  // decimals of the heights of geographic points (ctGeo)
    int NrZecNEH; // decimals of ctNEH coordinates
};

extern const TAngleConvParams DefAngleConvParams;

class TAngleConv {
public:
    TAngleConv();

    bool ClearZeros() const { return FClearZeros; }
    void setClearZeros(bool value) { FClearZeros = value; }
    bool WriteGrdDec() const { return FWriteGrdDec; }
    void setWriteGrdDec(bool value) { FWriteGrdDec = value; }
    const TAngleConvParams& AngleConvParams() const { return FAngleConvParams; }
    // NrZecGrd of p is not used: it always follows from NrZecSec.
    void SetAngleConvParams(const TAngleConvParams& p);
    int NrZecGrd() const { return FAngleConvParams.NrZecGrd; }
    int NrZecSec() const { return FAngleConvParams.NrZecSec; }
    // Also sets NrZecGrd to n + 6.
    void SetNrZecSec(int n);
    bool UseNSEW() const { return FAngleConvParams.UseNSEW; }
    void setUseNSEW(bool value) { FAngleConvParams.UseNSEW = value; }
    QChar ChGrd() const { return FAngleConvParams.ChGrd; }
    QChar ChMin() const { return FAngleConvParams.ChMin; }
    QChar ChSec() const { return FAngleConvParams.ChSec; }
    // A null character restores the default sign.
    void SetChGrd(QChar c);
    void SetChMin(QChar c);
    // A null character writes the seconds without a sign.
    void SetChSec(QChar c);

    // Decimal degrees with NrZecGrd decimals, or degrees, minutes and seconds
    // with NrZecSec second decimals.
    QString GetFixedValue(double angle, bool isLatitude) const;
    // As GetFixedValue, trailing zeros cut when ClearZeros.
    QString GetValue(double angle, bool isLatitude) const;
    // Degrees, minutes and seconds whatever WriteGrdDec says.
    QString GetValueDMS(double angle, bool isLatitude, bool usePlusMinus) const;
    // Degrees read from any written form; er is 0 on success. Any hemisphere
    // letter is accepted for latitudes and longitudes alike.
    double GetValue(const QString& strAngle, int& er) const;

private:
    TAngleConvParams FAngleConvParams;
    bool FClearZeros = true;
    bool FWriteGrdDec = false;
};

class TCoordConv {
public:
    TCoordConv();

    bool ClearZeros() const { return FClearZeros; }
    void setClearZeros(bool value) { FClearZeros = value; }
    TCoordType CoordType() const { return FCoordType; }
    void setCoordType(TCoordType value) { FCoordType = value; }
    const TCoordConvParams& CoordConvParams() const { return FCoordConvParams; }
    void setCoordConvParams(const TCoordConvParams& p) { FCoordConvParams = p; }
    // The decimals of the current CoordType.
    int GetNrZec() const;
    void SetNrZec(int n);

    QString GetFixedValue(double coord) const;
    QString GetValue(double coord) const;
    // The number when the text is a real within +-1.6E306, else 0.
    double GetValue(const QString& strCoord) const;

private:
    TCoordConvParams FCoordConvParams;
    bool FClearZeros = true;
    TCoordType FCoordType = ctXYZ;
};

// The shared instances carrying the user's current settings.
TAngleConv& AngleConv();
TCoordConv& CoordConv();

// Character classes of the parsers.
bool IsTokenChar(QChar ch);
bool IsNumberChar(QChar ch);
bool IsAngleMarkChar(QChar ch);
bool HasNoAngleMarks(const QString& text);

// posLetter and negLetter: "N" and "S" for a latitude, "E" and "W" for a
// longitude. Seconds with 9 decimals, trimmed to nrZecSec when clearZeros.
QString AngleToDms(double angle, bool usePlusMinus, QChar chGrd, QChar chMin, QChar chSec,
                   QChar posLetter, QChar negLetter, int nrZecSec, bool clearZeros);
QString AngleToDmsFixed(double angle, bool usePlusMinus, QChar chGrd, QChar chMin, QChar chSec,
                        QChar posLetter, QChar negLetter, int nrZecSec);
// Degrees from decimal degrees or degrees, minutes and seconds, with an
// optional hemisphere letter in front or behind. er: 0 on success, else
// non-zero and the result is def.
double TextToAngle(const QString& text, double def, int& er);

// Point-line parsers. The outputs are first set to name = line, numbers 0 and
// an empty code. With checkReserved a line named by a reserved group name does
// not parse, so that the caller keeps it as an information line. The plane
// parsers read the line in place: no text is made for a number field.
bool ParseBlankPointLine(QStringView line, QString& name, double& a, double& b, double& h,
                         QString& code, bool checkReserved);
bool ParseDelimPointLine(QStringView line, QChar sep, QString& name, double& a, double& b,
                         double& h, QString& code, bool checkReserved);
// The same with the code field as a view of the line, its tabs not yet read as
// blanks (empty when the line does not parse).
bool ParseDelimPointLineCodeField(QStringView line, QChar sep, QString& name, double& a, double& b,
                                  double& h, QStringView& codeField, bool checkReserved);
bool ParseDelimPointLine4(QStringView line, QChar sep, QString& name, double& a, double& b,
                          QString& code, bool checkReserved);
bool ParseDelimPointLine3(QStringView line, QChar sep, QString& name, double& a, double& b);
bool ParseBlankPointLine(const QString& line, QString& name, double& a, double& b, double& h,
                         QString& code, bool checkReserved);
bool ParseDelimPointLine(const QString& line, QChar sep, QString& name, double& a, double& b,
                         double& h, QString& code, bool checkReserved);
bool ParseDelimPointLine4(const QString& line, QChar sep, QString& name, double& a, double& b,
                          QString& code, bool checkReserved);
bool ParseDelimPointLine3(const QString& line, QChar sep, QString& name, double& a, double& b);
bool ParseBlankGeoLine(const QString& line, QString& name, double& lat, double& lon, double& h,
                       QString& code, bool invPL, bool checkReserved);
bool ParseDelimGeoLine(const QString& line, QChar sep, QString& name, double& lat, double& lon,
                       double& h, QString& code, bool invPL, bool checkReserved);
// Checks and converts the texts of one grid row.
bool ParseCooFields(const QString& name, const QString& t1, const QString& t2, const QString& t3,
                    const QString& code, QString& recName, double& x, double& y, double& z,
                    QString& codeOut, bool swap, bool useZ);
// All outputs are set also when the result is false.
bool ParseGeoCooFields(const QString& name, const QString& t1, const QString& t2, const QString& t3,
                       const QString& code, bool invPL, QString& recName, double& lat, double& lon,
                       double& h, QString& codeOut);
