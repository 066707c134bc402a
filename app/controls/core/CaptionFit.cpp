#include "CaptionFit.h"

namespace {

// The first Length units of Caption, one less when that would split a pair.
qsizetype WholeCharacters(const QString& Caption, qsizetype Length) {
    if (Length > 0 && QChar(Caption[Length - 1]).isHighSurrogate())
        return Length - 1;
    return Length;
}

} // namespace

TCaptionFit FitCaptionText(const QString& Caption, const std::function<bool(const QString&)>& Fits,
                           bool EllipsisAloneFits) {
    if (Fits(Caption))
        return {Caption, false};
    const QString Ellipsis = CaptionEllipsisText();
    // The longest beginning of 1 to size − 1 units that fits with "…".
    qsizetype Fitting = 0;
    qsizetype Low = 1;
    qsizetype High = Caption.size() - 1;
    while (Low <= High) {
        const qsizetype Middle = Low + (High - Low) / 2;
        const qsizetype Length = WholeCharacters(Caption, Middle);
        if (Length > 0 && Fits(Caption.left(Length) + Ellipsis)) {
            Fitting = Length;
            Low = Middle + 1;
        } else {
            High = Middle - 1;
        }
    }
    if (Fitting > 0)
        return {Caption.left(Fitting) + Ellipsis, true};
    return {EllipsisAloneFits ? Ellipsis : QString(), true};
}
