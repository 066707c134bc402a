#pragma once

#include <QExplicitlySharedDataPointer>
#include <QSharedData>
#include <QString>

// A station's cross-section and object numbers. Most stations have neither:
// those hold nothing, and the others hold both texts in one shared place, so
// that a station takes a pointer for the two.
class TStationNumbers {
public:
    TStationNumbers() = default;
    TStationNumbers(const QString& NrSect, const QString& NrObj);

    const QString& NrSect() const { return FTexts ? FTexts->NrSect : NoText(); }
    const QString& NrObj() const { return FTexts ? FTexts->NrObj : NoText(); }
    // The object number changed; the stations that share the texts keep theirs.
    void SetNrObj(const QString& NrObj);

    bool operator==(const TStationNumbers& Other) const {
        return NrSect() == Other.NrSect() && NrObj() == Other.NrObj();
    }

private:
    struct Texts : QSharedData {
        QString NrSect;
        QString NrObj;
    };
    static const QString& NoText();
    QExplicitlySharedDataPointer<Texts> FTexts;
};
