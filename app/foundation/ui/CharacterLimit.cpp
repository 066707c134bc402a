/*
 * Enforces the limit from a validator that shortens the text in place and accepts the result, so
 * no input is refused.
 */
#include "CharacterLimit.h"

#include <FctStrEdit.h>

#include <QLineEdit>

#include <algorithm>

TCharacterLimit::TCharacterLimit(int MaxChars, QObject* Parent)
    : QValidator(Parent), FMaxChars(MaxChars) {}

QValidator::State TCharacterLimit::validate(QString& Input, int& Pos) const {
    qsizetype excess = CharacterCount(Input) - FMaxChars;
    // What was just typed, pasted or set ends at the cursor: its last
    // characters go.
    qsizetype start = Pos;
    // With limit 3, "abXYc" and the cursor at 4, the excess is 2: start moves back to 2 and "abc"
    // is left.
    for (; excess > 0 && start > 0; --excess) {
        const bool pair =
            start > 1 && Input[start - 1].isLowSurrogate() && Input[start - 2].isHighSurrogate();
        start -= pair ? 2 : 1;
    }
    Input.remove(start, Pos - start);
    Pos = int(start);
    if (excess > 0) {
        Input = FirstCharacters(Input, FMaxChars);
        Pos = std::min(Pos, int(Input.size()));
    }
    return Acceptable;
}

void SetMaxCharacters(QLineEdit* Edit, int MaxChars) {
    const QValidator* before = Edit->validator();
    // The old limit is deleted only after the edit has let go of it; validators of other types
    // stay alive.
    Edit->setValidator(MaxChars > 0 ? new TCharacterLimit(MaxChars, Edit) : nullptr);
    if (qobject_cast<const TCharacterLimit*>(before) != nullptr)
        delete before;
}
