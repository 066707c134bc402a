#pragma once

#include "ArrangeRun.h"

#include <memory>

class TDrawProf;
class TPreviewView;

// A profile of the sheet arrangement: a copy of a list item bound to the
// preview, computed for arranging.
class TDrawProfArrange : public TArrangeProfile {
public:
    // Takes the profile as it is (not computed again). Centred: the
    // arrangement centres the profiles in their columns.
    TDrawProfArrange(std::unique_ptr<TDrawProf> Prof, TPreviewView* View, bool Centred);
    // A computed copy of the list item.
    static std::unique_ptr<TDrawProfArrange> CopyOf(const TDrawProf& Item, TPreviewView* View,
                                                    bool Centred);
    ~TDrawProfArrange() override;

    TDrawProf& Prof() const { return *FProf; }
    // The profile drawn with its table at the rectangle.
    void MoveTo(const TRectReal& Rect);

    std::unique_ptr<TArrangeProfile> Copy() const override;
    TRectReal Rect() const override;
    bool IsProfLong() const override;
    bool IsSplited() const override;
    void SetSplited() override;
    QString NrProfil() const override;
    double HeightOverUtil() const override;
    std::vector<std::unique_ptr<TArrangeProfile>> Split(double length) override;
    void Cut(double length) override;
    void FitBand(double height) override;

private:
    std::unique_ptr<TDrawProf> FProf;
    TPreviewView* FView;
    bool FCentred;
};
