#pragma once

#include "SharedTexts.h"

#include <QString>

// A station's cross-section and object numbers. Most stations have neither:
// those hold nothing, and the others hold both texts in one shared place.
class TStationNumbers {
public:
    TStationNumbers() = default;
    TStationNumbers(const QString& NrSect, const QString& NrObj) : FTexts(NrSect, NrObj) {}

    const QString& NrSect() const { return FTexts.First(); }
    const QString& NrObj() const { return FTexts.Second(); }
    // The object number changed; the stations that share the texts keep theirs.
    void SetNrObj(const QString& NrObj) { FTexts = TSharedTexts(NrSect(), NrObj); }

    bool operator==(const TStationNumbers&) const = default;

private:
    TSharedTexts FTexts;
};
