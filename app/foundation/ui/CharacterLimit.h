#pragma once

#include <QValidator>

class QLineEdit;

// An edit's most characters, counted as code points: unlike the edit's own
// maximum length (UTF-16 units), a character outside the Basic Multilingual
// Plane counts once and is never cut in half. Text typed or pasted beyond the
// limit is dropped from its end, as the edit's maximum length does; a longer
// text set by the program keeps its first characters.
class TCharacterLimit : public QValidator {
    Q_OBJECT
public:
    TCharacterLimit(int MaxChars, QObject* Parent);

    State validate(QString& Input, int& Pos) const override;

private:
    int FMaxChars;
};

// Gives the edit a limit of MaxChars characters, in place of the limit it
// had; none for MaxChars 0 or less.
void SetMaxCharacters(QLineEdit* Edit, int MaxChars);
