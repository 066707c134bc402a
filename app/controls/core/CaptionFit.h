#pragma once

#include <QString>

#include <functional>

// Shortening a caption to the room a control gives it.

inline constexpr char16_t CaptionEllipsis = u'\u2026';
inline QString CaptionEllipsisText() {
    return QString(QChar(CaptionEllipsis));
}

struct TCaptionFit {
    QString Text;
    // The text is shorter than the caption (the control shows the caption as hint).
    bool Shortened = false;
};

// The caption when it fits; otherwise the longest beginning of it that fits
// followed by "…" (a surrogate pair is never split), or, when no beginning
// does, "…" alone when EllipsisAloneFits, else the empty text. Fits must
// grow no smaller with a longer text: it is asked about O(log n) texts, so
// any caption length takes bounded time.
TCaptionFit FitCaptionText(const QString& Caption, const std::function<bool(const QString&)>& Fits,
                           bool EllipsisAloneFits);
