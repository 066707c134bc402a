#pragma once

#include <QExplicitlySharedDataPointer>
#include <QSharedData>
#include <QString>

// Two texts held once and shared by every copy; nothing is held when both are
// empty, so that a holder takes one pointer.
class TSharedTexts {
public:
    TSharedTexts() = default;
    TSharedTexts(const QString& First, const QString& Second);

    const QString& First() const { return FTexts ? FTexts->First : NoText(); }
    const QString& Second() const { return FTexts ? FTexts->Second : NoText(); }

    // Equal texts, shared or not.
    bool operator==(const TSharedTexts& Other) const {
        return First() == Other.First() && Second() == Other.Second();
    }

private:
    struct Texts : QSharedData {
        QString First;
        QString Second;
    };
    static const QString& NoText();
    QExplicitlySharedDataPointer<Texts> FTexts;
};
