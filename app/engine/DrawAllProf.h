#pragma once

#include "DrawProfList.h"
#include "DrawProfModel.h"
#include "ExportTypes.h"
#include "FctStrTypes.h"
#include "FisCod.h"
#include "FisLsp.h"
#include "ProfCfgRecords.h"
#include "ProfCfgSectionRecords.h"
#include "ProfileDataFile.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TPreviewView;

// The preview's tree of profiles as the job fills it; the form adapts it to
// its widget. Group nodes carry no profile.
class TProfTreeTarget {
public:
    virtual ~TProfTreeTarget() = default;
    virtual void Clear() = 0;
    // A node under Parent (ProfTreeTop: a top node); its handle for children.
    virtual int AddNode(int Parent, const QString& Caption, TDrawProf* Prof) = 0;
};
inline constexpr int ProfTreeTop = -1;

// A list of profiles as the job fills it.
class TProfListTarget {
public:
    virtual ~TProfListTarget() = default;
    virtual void Clear() = 0;
    virtual void AddItem(const QString& Caption, TDrawProf* Prof) = 0;
};

// Builds a band list from configuration text: rows cut at ";" (and line
// breaks), fields at ","; a row of fewer than six fields is skipped. Fields 1
// to 5 are the heights and width factors (1.0 for anything that is not a
// number within ±1.6e306), field 6 the band's row of the program's band
// table (-1 for anything but an integer from 0 up), whose captions and line
// kind the row takes.
void BuildRubList(const QString& Text, TLstTabRub& List);

// "The profile „...“ is left out: its values cannot be drawn ..." ("..." the
// profile's number): a profile of the exchange file whose values are not
// finite or lie beyond the drawing's range, scaled as it is drawn.
QString& ProfileBeyondDrawingMsg();

// All profiles of one job with the job-wide settings: read from the exchange
// file (near-duplicate stations merged, long longitudinal profiles split),
// written as one LISP program, shown in a preview's tree or list and laid out
// as a table of texts for the exports.
class TDrawAllProf {
public:
    // Creates the module's list of split pieces when there is none, then
    // loads the band-table file, the code file and the table layers.
    TDrawAllProf(const QString& RtbFile, const QString& CodFile, const QString& LayFile);
    ~TDrawAllProf();
    TDrawAllProf(const TDrawAllProf&) = delete;
    TDrawAllProf& operator=(const TDrawAllProf&) = delete;

    TLstDrawProf& AllDrawProf() { return FAllDrawProf; }
    TLspContainer& AllLspContainer() { return FAllLspContainer; }
    TLstTabRub& AllLstTabRubPL() { return FAllLstTabRubPL; }
    TLstTabRub& AllLstTabRubPT() { return FAllLstTabRubPT; }
    const TFontsProf& AllFontsProfPL() const { return FAllFontsProfPL; }

    TPreviewView* Draw2D() const { return FAllDraw2D; }
    // Binds the split pieces and the profiles to the view (when not none).
    void SetDraw2D(TPreviewView* ADraw2D);
    void ZoomAll() { FAllDrawProf.ZoomAll(); }

    const TCfgRubRec& AllCfgRub() const { return FAllCfgRub; }
    // Builds the longitudinal band list from LstRubPL1 + LstRubPL2 and the
    // cross-section one from LstRubPT.
    void SetAllCfgRub(const TCfgRubRec& Value);
    // Reads the code file again and translates the loaded stations' codes
    // through it; a file that cannot be read leaves the codes untranslated.
    void ReloadCodFile(const QString& CodFile);
    const TCfgPLRec& AllCfgPL() const { return FAllCfgPL; }
    // Derives the longitudinal font set.
    void SetAllCfgPL(const TCfgPLRec& Value);
    const TCfgPTRec& AllCfgPT() const { return FAllCfgPT; }
    // Derives the cross-section font set.
    void SetAllCfgPT(const TCfgPTRec& Value);
    const QString& AllFontAndFileDefUni() const { return FAllFontAndFileDefUni; }
    // "name;file": a new value sets FontDefUni of both font sets to the
    // drawing font the catalogue selects for the name.
    void SetAllFontAndFileDefUni(const QString& Value);
    // The fonts ("name;file") whose text styles the job's profiles draw
    // with: the default one, ARIAL, and those of both kinds' bands and marks.
    QStringList TextStyleFonts() const;

    TCfgPlanseRec AllCfgPlnPL;
    TCfgPlanseRec AllCfgPlnPT;
    TCfgUnitsRec AllCfgUnits;
    int TipSelProf = 0; // 0 longitudinal only, 1 cross sections only, else all
    double AllGenLTscale = 1.0;
    QString AllValidBlkDecliv;
    QString AllValidBlkCartPL;
    QString AllValidBlkCartPT;
    bool AllIsDrawBlkAnon = true;
    bool IsDrawPages = false;
    double PinsX = 0;
    double PinsY = 0;
    int ItemIndex = -1;

    // The job's settings into one profile (AIsPL: a longitudinal profile;
    // ADrawDim: its band frame and split dimensions shown).
    void LoadCfgToProf(TDrawProf& ADrawProf, bool AIsPL, bool ADrawDim);

    // Reads the exchange file into the profile list (emptied first): rows
    // closer than PctDmin (at least 1e-8) in distance and level are merged,
    // longitudinal profiles split with SplitPL. A missing file leaves the
    // list empty; a file with a wrong header or too large stays; any other is
    // deleted after reading (DeleteReadExchangeFile). Read and delete errors
    // throw. False when another file was put in the place of the one read
    // (it is left there).
    bool LoadAllProfFromFile(const QString& AFileName, bool SplitPL, bool DrawCotari,
                             double PctDmin);
    // The same without deleting: true when the file was read (also one
    // without lines), so that DeleteReadExchangeFile deletes it.
    bool ReadAllProfFromFile(const QString& AFileName, bool SplitPL, bool DrawCotari,
                             double PctDmin);
    // Deletes the file the last ReadAllProfFromFile read, only when the file
    // at its name is still that one (same device and inode): a file put in
    // its place since is left, with a log line, and the result is false. A
    // delete that fails throws ExchangeFileNotDeleted.
    bool DeleteReadExchangeFile();
    // What the last ReadAllProfFromFile found at the file's name.
    ProfileDataResult LastReadResult() const { return FLastReadResult; }
    // Writes the text styles and every profile, last to first, into the LISP
    // program ALspFile; with CalcInsPnt they are stacked upward from PinsY,
    // the pieces of a split profile side by side at one height step (the
    // tallest piece's). False when the file could not be written. With
    // ReleasesProfiles the job gives its profiles up once they are written:
    // they are freed on another thread while the program goes to disk.
    bool SaveAllProfToLspFile(const QString& ALspFile, bool CalcInsPnt, bool UseAppend,
                              bool ReleasesProfiles = false);

    // Longitudinal profiles with their connected cross sections under them,
    // then the connected cross sections of none of them and the unconnected
    // ones under the two group captions. A cross section put under a
    // longitudinal profile is marked IsUsedPT; no mark is cleared, so one
    // marked before stays out of the groups.
    void LoadToTreeView(TProfTreeTarget& ATreeView);
    void LoadToListBox(TProfListTarget& AListBox, TProfViewMode AViewMode);

    // The tables of all profiles as a grid of texts (StringsGrid[row][col]),
    // laid out with the cross-section band list and decimals: the profile
    // numbers, the point codes (AddColCode, unless a band shows them), one
    // column per band; a caption row (AddCapTab) and an empty row between
    // profiles (AddEmptyRow). Nothing without profiles.
    void SaveAllProfToDataGrid(bool AddCapTab, bool AddColCode, bool AddKmToNr, bool AddEmptyRow,
                               const QString& DenColNrProf, const QString& DenColCodPct,
                               TAlignments& ColAlign, TColXlWidths& ColXlWidths,
                               TValueTypes& ValueTypes, TNumericDecimals& NumericDecimals,
                               TMergedFromRow& MergedFromRow, TMergedRows& MergedRows,
                               TStringsGrid& StringsGrid);
    void SaveAllProfToDataGrid(bool AddCapTab, bool AddColCode, bool AddKmToNr, bool AddEmptyRow,
                               const QString& DenColNrProf, const QString& DenColCodPct,
                               TStringsGrid& StringsGrid);

private:
    class TLoader;
    // A kept profile, or its pieces when it splits (into the calling
    // thread's split list), bound to the job.
    std::vector<std::unique_ptr<TDrawProf>> SplitLoadedProf(std::unique_ptr<TDrawProf> Prof,
                                                            bool SplitPL) const;
    void SetFontsProfPL(const TCfgPLRec& Cfg);
    void SetFontsProfPT(const TCfgPTRec& Cfg);

    TLspContainer FAllLspContainer;
    TPreviewView* FAllDraw2D = nullptr;
    TLstDrawProf FAllDrawProf;
    TLstTabRub FAllLstTabRubPL;
    TLstTabRub FAllLstTabRubPT;
    TCodTable FCodTable;
    TCfgRubRec FAllCfgRub;
    TCfgPLRec FAllCfgPL;
    TCfgPTRec FAllCfgPT;
    QString FAllFontAndFileDefUni = QStringLiteral("ARIAL;ARIAL.TTF");
    TFontsProf FAllFontsProfPL;
    TFontsProf FAllFontsProfPT;
    bool FOwnsSplitList = false;
    // The exchange file the last read took, until it is deleted.
    QString FReadExchangeFile;
    ProfileDataFileId FReadExchangeId;
    ProfileDataResult FLastReadResult = ProfileDataResult::Missing;
};
