#pragma once

#include "UMconst.h"

#include <QList>
#include <QString>
#include <QXmlStreamAttributes>
#include <QXmlStreamWriter>

#include <array>

class QIODevice;

// XML point files: a root element "points" whose attributes say what each
// point holds and in which length unit, and one "pnt" element per point whose
// text is the point as a comma-separated line. Each file is written or read
// through its own object, so several files may be handled at the same time.

// Content kinds: 0 to 2 geographic, 3 to 7 plane.
enum PointsContentKind : int { PointsContentKindCount = 8 };
extern const std::array<QString, PointsContentKindCount> PointsContainTexts;

// The kind whose text equals text, letters a to z compared without regard to
// case; 7 when none does.
int XmlKindFromText(const QString& text);

class TXmlPointWriter {
public:
    // Writes to device, which must stay open until Finish.
    explicit TXmlPointWriter(QIODevice* device);

    // The XML declaration and the root element with its "version" attribute.
    void NewXmlPointDoc(const QString& rootName, const QString& version);
    // Makes the root the points element; call before any point.
    void WriteXmlPointsHeader(int kind, const QString& systemName, TPlainUnits units);
    // decAB, decH: decimals; negative for full precision. Line breaks in the
    // name, the code and an information line become blanks (OneLineText), as
    // in names and codes of every other point file.
    void WriteXmlPoint(int kind, const QString& name, double a, double b, double h,
                       const QString& code, int decAB, int decH);
    void WriteXmlPointText(int kind, const QString& text);
    // Nothing for an empty text; control characters other than tab, line feed
    // and carriage return are removed.
    void AddXmlPointNode(const QString& elementName, const QString& text);
    // Closes the document; false when the device reported an error.
    bool Finish();

private:
    QXmlStreamWriter FWriter;
    bool FPointsNode = false;
};

class TXmlPointReader {
public:
    // The deepest nesting of elements a document may have (the root is 1).
    static constexpr int MaxDepth = 256;

    // Reads the whole document; false when it is no well-formed XML, has no
    // root element or nests deeper than MaxDepth.
    bool Load(QIODevice* device);
    // The line where the last Load failed (1 for the first); 0 after a
    // successful one.
    qint64 ErrorLine() const { return FErrorLine; }

    bool TestXmlRoot(const QString& rootName, const QString& minVer, const QString& maxVer) const;
    // ver: the root's version in thousandths, 0 when the test stops earlier.
    bool TestXmlRootVer(const QString& rootName, const QString& minVer, const QString& maxVer,
                        qint64& ver) const;
    bool OpenXmlPoints(int wantedKind, TPlainUnits readerUnits, int& count, bool& incompatible);
    // The outputs are cleared first; false when child index is no "pnt"
    // element or its text does not parse.
    bool ReadXmlPoint(TPlainUnits readerUnits, int index, QString& name, double& a, double& b,
                      double& h, QString& code) const;
    bool ReadXmlPointText(int index, QString& text) const;

    int XmlPointsKind() const { return FKind; }
    TPlainUnits XmlFileUnits() const { return FFileUnits; }
    double XmlUnitFactor() const { return FUnitFactor; }

private:
    struct Child {
        bool isPnt;
        QString text;
    };

    bool FLoaded = false;
    qint64 FErrorLine = 0;
    QString FRootName;
    QXmlStreamAttributes FRootAttributes;
    QList<Child> FChildren;
    bool FPointsNode = false;
    int FKind = 7;
    TPlainUnits FFileUnits = puMeter;
    double FUnitFactor = 1;
};
