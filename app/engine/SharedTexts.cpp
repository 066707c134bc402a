/*
 * Allocates a shared block only when at least one text is non-empty; otherwise the accessors
 * return references to one static empty text.
 */
#include "SharedTexts.h"

TSharedTexts::TSharedTexts(const QString& First, const QString& Second) {
    if (First.isEmpty() && Second.isEmpty())
        return;
    FTexts = new Texts;
    FTexts->First = First;
    FTexts->Second = Second;
}

const QString& TSharedTexts::NoText() {
    static const QString none;
    return none;
}
