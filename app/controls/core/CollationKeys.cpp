/*
 * Turns texts into byte strings whose bytewise order follows the locale's sorting, so that later
 * comparisons need no collator. The constructor chooses the path once: UTF-8 bytes for the C
 * locale, ICU sort keys otherwise. The writer owns its collator and closes it in the destructor.
 */
#include "CollationKeys.h"

#include <unicode/ucol.h>

#include <algorithm>

TCollationKeyWriter::TCollationKeyWriter(const QLocale& Locale)
    : FPlainText(Locale.language() == QLocale::C) {
    if (FPlainText)
        return;
    // The collator QCollator opens: the locale's name, normalisation on, the
    // locale's own strength (case-sensitive), no numeric order, punctuation
    // not ignored.
    const QByteArray Name = Locale.bcp47Name().replace(u'-', u'_').toLatin1();
    UErrorCode Status = U_ZERO_ERROR;
    FCollator = ucol_open(Name.constData(), &Status);
    // After a failed opening the null collator makes Append add nothing, so all texts get equal,
    // empty keys.
    if (U_FAILURE(Status)) {
        FCollator = nullptr;
        return;
    }
    const auto Set = [&](UColAttribute Attribute, UColAttributeValue Value) {
        UErrorCode SetStatus = U_ZERO_ERROR;
        ucol_setAttribute(FCollator, Attribute, Value, &SetStatus);
    };
    Set(UCOL_NORMALIZATION_MODE, UCOL_ON);
    Set(UCOL_STRENGTH, UCOL_DEFAULT_STRENGTH);
    Set(UCOL_NUMERIC_COLLATION, UCOL_OFF);
    Set(UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE);
}

TCollationKeyWriter::~TCollationKeyWriter() {
    if (FCollator != nullptr)
        ucol_close(FCollator);
}

void TCollationKeyWriter::Append(QStringView Text, std::vector<unsigned char>& Bytes) {
    if (FPlainText) {
        const QByteArray Utf8 = Text.toUtf8();
        // The key ends before the first zero byte, so a text with an embedded null counts only up
        // to there.
        const auto End = std::find(Utf8.cbegin(), Utf8.cend(), '\0');
        Bytes.insert(Bytes.end(), Utf8.cbegin(), End);
        return;
    }
    if (FCollator == nullptr)
        return;
    const auto* Units = reinterpret_cast<const UChar*>(Text.utf16());
    const auto Length = static_cast<std::int32_t>(Text.size());
    if (FBuffer.size() < 64)
        FBuffer.resize(64);
    auto Size = ucol_getSortKey(FCollator, Units, Length, FBuffer.data(),
                                static_cast<std::int32_t>(FBuffer.size()));
    // ICU returns the size needed even when the buffer is too small: a key of 90 bytes enlarges a
    // buffer of 64, is written again, and 89 bytes are appended.
    if (Size > static_cast<std::int32_t>(FBuffer.size())) {
        FBuffer.resize(static_cast<std::size_t>(Size));
        Size = ucol_getSortKey(FCollator, Units, Length, FBuffer.data(), Size);
    }
    // The closing zero is left out.
    if (Size > 1)
        Bytes.insert(Bytes.end(), FBuffer.begin(), FBuffer.begin() + (Size - 1));
}
