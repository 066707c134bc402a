#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

// One survey-instrument definition: where the point name, the coordinates,
// the height and the code stand in the instrument's text lines.
struct InstrRec {
    QString Nume;
    QString Descr;
    QString Ext;
    int Port = 0;
    int Baudrate = 0;
    int DataBits = 0;
    int StopBits = 0;
    int Parity = 0;
    int FlowCtrl = 0;
    bool AcceptAlphaChar = false; // names and codes may hold letters
    QString FormatData;           // model lines separated by "/"
    QString TextMask1;            // first recognition masks, one per model line
    QString TextMask2;            // second recognition masks
    bool Supress0 = false;        // no leading zeros in fields
    QString LinIniTx;             // initial text of a file
    QString LinFinTx;             // final text of a file
};

// The program-wide instrument definitions, indexed by instrument number.
QList<InstrRec>& InstrList();

// Converts between points and the fixed-layout lines of one instrument.
class TTradCoo {
public:
    // Null when the instrument number is outside InstrList or its definition
    // has no model line.
    static std::unique_ptr<TTradCoo> Create(int nrInstrUtil);

    int GetCountLinMax() const { return FCountLinMax; }
    const InstrRec& Instr() const { return FInstr; }
    int NrPctGol() const { return FNrPctGol; }
    void setNrPctGol(int value) { FNrPctGol = value; }
    int NrZecCoo() const { return FNrZecCoo; }
    void setNrZecCoo(int value) { FNrZecCoo = value; }
    const QString& DP() const { return FDP; }
    void setDP(const QString& value) { FDP = value; }
    double N() const { return FN; }
    void setN(double value) { FN = value; }
    double E() const { return FE; }
    void setE(double value) { FE = value; }
    double Z() const { return FZ; }
    void setZ(double value) { FZ = value; }
    const QString& CP() const { return FCP; }
    void setCP(const QString& value) { FCP = value; }

    // True when ch completed a point (DP, N, E, Z and CP then hold it).
    bool AddCh(QChar ch);
    QString GetLinIniTx() const;
    QString GetLinFinTx() const;
    // Output line lin (from 0) of the current point, control characters
    // included. errNoSpace: a value did not fit its field; the line is empty.
    QString GetLinCooTx(int lin, bool& errNoSpace) const;

private:
    explicit TTradCoo(const InstrRec& instr);

    struct PlacedText {
        QString text;
        int place; // from 0
    };

    void ClearLoaded();
    int FindModelLine(const QString& line);
    void ParseModelLine(const QString& model, QString line);
    QString GetTextField(const QString& model, QString& line, QChar letter) const;
    double GetNumberField(const QString& model, QString& line, QChar letter) const;
    void PutNameField(QString& line, QString& mask, QList<PlacedText>& texts) const;
    bool PutNumberField(QString& line, QString& mask, double value, QChar letter,
                        QList<PlacedText>& texts) const;
    void PutCodeField(QString& line, QString& mask, QList<PlacedText>& texts) const;
    QString FieldText(const QString& value, int length, bool zeroFill) const;

    int FNrPctGol = 1;
    QString FCPultim;
    int FNrZecCoo = 3;
    QString FDP = QStringLiteral("1");
    double FN = 0;
    double FE = 0;
    double FZ = 0;
    QString FCP;
    bool LoadedDP = false;
    bool LoadedN = false;
    bool LoadedE = false;
    bool LoadedZ = false;
    bool LoadedCP = false;
    QString FB;               // the line being received
    bool FDiscarding = false; // an overlong line is dropped up to its line feed
    InstrRec FInstr;
    QStringList FModelStr;
    QStringList FMask1Str;
    QStringList FMask2Str;
    int FCountLinMax = 0;
    bool FMaskExist = false;
};
