#pragma once

#include <geometry/FctRect.h>

#include <QString>

#include <memory>
#include <vector>

class TRectPos;

// A profile as the sheet arrangement sees it: a computed copy with its
// rectangle, which can be shortened or fitted into a band.
class TArrangeProfile {
public:
    virtual ~TArrangeProfile() = default;
    // A fresh, computed copy.
    virtual std::unique_ptr<TArrangeProfile> Copy() const = 0;
    // From (0, 0) with the profile's size and alignment distance.
    virtual TRectReal Rect() const = 0;
    virtual bool IsProfLong() const = 0;
    virtual bool IsSplited() const = 0;
    virtual void SetSplited() = 0;
    virtual QString NrProfil() const = 0;
    // The height that is not the bands' and the profile's: (Ymax - Ymin) less
    // the useful height.
    virtual double HeightOverUtil() const = 0;
    // Splits to the length: the pieces in order, none when the split fails.
    virtual std::vector<std::unique_ptr<TArrangeProfile>> Split(double length) = 0;
    // A cross section cut to the length, computed again.
    virtual void Cut(double length) = 0;
    // A longitudinal profile fitted into a band of the height, computed again.
    virtual void FitBand(double height) = 0;
};

// What the dialog asking for a choice is told.
struct TArrangeChoiceArgs {
    bool UseAtProfLong = false;
    bool UseBanda = false;
    bool UseCutSplit = false;
    bool HasRows = false;
    bool HasCols = false;
    QString NrProf;
    QString SNrPag;
    int NrCol = 0;
    int NrRow = 0;
    int NextType = 0; // 0 next row, 1 next column, 2 new sheet
    QString SLngMax;
};

// The choices of the dialog.
enum TArrangeChoice : int { acContinue, acShorten, acFitBand, acByHand, acMoveOn };

// Asks what to do with a profile that does not fit; false: cancelled. Opt
// and ApplyAll come in as remembered and go out as chosen.
class TArrangeChoiceProvider {
public:
    virtual ~TArrangeChoiceProvider() = default;
    virtual bool Choose(const TArrangeChoiceArgs& Args, int& Opt, bool& ApplyAll) = 0;
};

// The preview side of the run.
class TArrangeView {
public:
    virtual ~TArrangeView() = default;
    // The preview's drawings and the sheets removed before a run.
    virtual void BeginArrangement() = 0;
    // The next sheet, as the placement reaches it.
    virtual void AddPage() = 0;
    virtual QString PageNumber(int pageIndex) const = 0;
    // The profile at its proposed rectangle, shown in the temporary list.
    virtual void ShowProposed(TArrangeProfile& Prof, const TRectReal& Rect) = 0;
    virtual void ClearProposed() = 0;
    // The profile drawn at its placed rectangle.
    virtual void DrawPlaced(TArrangeProfile& Prof, const TRectReal& Rect) = 0;
    // The rectangle follows the mouse until the click.
    virtual void BeginHandPlacement(const TRectReal& Rect) = 0;
    // The rectangle stops moving and everything is shown.
    virtual void EndHandPlacement() = 0;
    // Message 111: the spacing is wider than the room for a profile.
    virtual void ShowSpacingError() = 0;
    // Sheets and drawings of the arrangement removed.
    virtual void ClearArrangement() = 0;
    // The run ended (done or cancelled); hasPlaced: a profile is placed.
    virtual void EndArrangement(bool hasPlaced) = 0;
};

// How lengths are told to the user.
struct TArrangeUnits {
    double mmpl = 1;                     // drawing units per paper unit
    QString Unit = QStringLiteral("mm"); // "mm" or "inch"
    int NrZecDist = 2;
};

// Places the working profiles one after the other on the sheets, asking the
// choice provider for a profile that does not fit and pausing for a
// placement by hand, which Place resumes.
class TArrangeRun {
public:
    enum class TState { Idle, Running, WaitingForHand };

    TArrangeRun(TRectPos& RectPos, TArrangeView& View, TArrangeChoiceProvider& Choice);
    ~TArrangeRun();

    // Starts a run over the working profiles, from a reset placement; the
    // placed profiles of an earlier run are forgotten. Nothing while a
    // profile waits for its hand placement.
    void Start(std::vector<std::unique_ptr<TArrangeProfile>> Work, bool UseProfLong,
               const TArrangeUnits& Units);
    // The click's world point: the bottom-left corner of the waiting profile.
    // Nothing unless a profile waits.
    void Place(double x, double y);
    // The placed profiles and the sheets forgotten. Nothing while a profile
    // waits.
    void Clear();

    TState State() const { return FState; }
    bool IsWaitingForHand() const { return FState == TState::WaitingForHand; }
    // Columns, rows, spacings and the list may change only while no profile
    // waits for its place.
    bool CanChangeOptions() const { return FState != TState::WaitingForHand; }
    bool HasAranjProf() const { return FHasAranjProf; }
    // The last run was cancelled in the choice dialog or ended by the spacing
    // error, not by placing every profile.
    bool Stopped() const { return FStopped; }
    // The placed profiles in placing order, with their rectangles.
    struct TPlaced {
        std::unique_ptr<TArrangeProfile> Prof;
        TRectReal Rect;
    };
    const std::vector<TPlaced>& Placed() const { return FPlaced; }
    // The working list (split profiles replaced by their pieces).
    const std::vector<std::unique_ptr<TArrangeProfile>>& Work() const { return FWork; }

private:
    enum class TStep { Next, Retry, Stop };

    void Arrange(bool freshCopy);
    // Tries the current profile; sets freshCopy for a retry.
    TStep PlaceCurrent(bool& freshCopy);
    TStep Decide(int Opt, int pageIndex, int columnIndex, double maxWidth, double maxHeight,
                 bool& freshCopy);
    TArrangeChoiceArgs ChoiceArgs(int pageIndex, int columnIndex, int rowIndex, bool UseBanda,
                                  bool UseCutSplit, const QString& SLngMax) const;
    // Where moving on from the cell or column goes: 0 the next row, 1 the
    // next column, 2 a new sheet.
    int NextType(int columnIndex, int rowIndex) const;
    // Sheets added to the preview up to the one the placement reached.
    void ReachPage(int pageIndex);
    void DrawAt(const TRectReal& Rect, int pageIndex);
    void End();
    QString LengthText(double value) const;

    TRectPos& FRectPos;
    TArrangeView& FView;
    TArrangeChoiceProvider& FChoice;
    TState FState = TState::Idle;
    std::vector<std::unique_ptr<TArrangeProfile>> FWork;
    std::vector<TPlaced> FPlaced;
    std::unique_ptr<TArrangeProfile> FDrawProf;
    TRectReal FProfRect;
    int FCurIdx = 0;
    int FLastPageIndex = -1;
    bool FHasAranjProf = false;
    int FOptAranj = 0;
    bool FOptApplyAll = false;
    bool FUseProfLong = false;
    bool FStopped = false;
    // The last sheet that holds a placed profile (-1: none yet).
    int FLastPlacedPage = -1;
    // The working profile that was moved on to a new column or sheet: where
    // it does not fit either, it stays there without a new question.
    int FMovedOnIdx = -1;
    TArrangeUnits FUnits;
};
