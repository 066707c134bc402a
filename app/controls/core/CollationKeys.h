#pragma once

#include <QLocale>
#include <QStringView>

#include <vector>

struct UCollator;

// Writes the case-sensitive collation keys of a locale as plain bytes, the
// keys QCollator builds for it: two texts are in collation order exactly when
// their bytes are in memcmp order, the shorter first when one starts the
// other. In the C locale the bytes are the text's UTF-8 up to its first zero
// byte, which is where QCollator's comparison of those keys stops; elsewhere
// they are the ICU sort key without its closing zero (such keys hold no other
// zero byte). A collator that cannot be opened writes no bytes, so every text
// compares equal, as QCollator's do then.
//
// One writer serves one thread at a time.
class TCollationKeyWriter {
public:
    explicit TCollationKeyWriter(const QLocale& Locale = QLocale());
    ~TCollationKeyWriter();
    TCollationKeyWriter(const TCollationKeyWriter&) = delete;
    TCollationKeyWriter& operator=(const TCollationKeyWriter&) = delete;

    // Appends the key of Text to Bytes.
    void Append(QStringView Text, std::vector<unsigned char>& Bytes);

private:
    bool FPlainText = false;
    UCollator* FCollator = nullptr;
    std::vector<unsigned char> FBuffer;
};
