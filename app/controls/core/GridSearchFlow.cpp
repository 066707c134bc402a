/*
 * Runs one search step through the grid's own text search and turns a miss into a question or a
 * message. A miss that still reports the text inside the searched area leads to the restart
 * question; any other miss builds the not-found text and hands it to the callback.
 */
#include "GridSearchFlow.h"

#include <FctStrMessages.h>
#include <LangSharedTexts.h>

bool GridFindTextFlow(TXStringGridCore& Grid, const QString& TextToFind, bool FindNext,
                      bool SelectText, bool StartFromFirstPos, bool OnlyAscii, bool CaseSensitive,
                      bool InSelection, bool& HasTextInside, const TGridSearchAsk& Ask) {
    HasTextInside = false;
    if (Grid.FindText(TextToFind, HasTextInside, OnlyAscii, CaseSensitive, FindNext, SelectText,
                      StartFromFirstPos, InSelection))
        return true;
    if (HasTextInside) {
        // An unset callback counts as No, so the step ends without moving the cursor.
        if (!Ask.RestartFromTop || !Ask.RestartFromTop())
            return false;
        // The retry passes false for FindNext whatever the caller asked, and its result is final:
        // a second miss neither asks nor reports.
        Grid.FocusCell(Grid.FixedCols(), Grid.FixedRows());
        return Grid.FindText(TextToFind, HasTextInside, OnlyAscii, CaseSensitive, false, SelectText,
                             StartFromFirstPos, InSelection);
    }
    if (Ask.NotFound)
        Ask.NotFound(GridNotFoundText(TextToFind, InSelection));
    return false;
}

QString GridNotFoundText(const QString& TextToFind, bool InSelection) {
    const TPointGridTexts& Texts = PointGridTexts();
    return FillPlaceholder(InSelection ? Texts.notFoundInSelection : Texts.notFoundInTable,
                           TextToFind);
}

QString GridReplacedCountText(int Count) {
    return QStringLiteral("\r\n    ") +
           FillPlaceholder(PointGridTexts().replacedCount, QString::number(Count)) +
           QStringLiteral("    \r\n");
}
