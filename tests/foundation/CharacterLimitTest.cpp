#include "CharacterLimit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QString>
#include <QStringPrintTo.h>

#include <gtest/gtest.h>

namespace {

const QString Smile = QString::fromUtf8("\xF0\x9F\x98\x80"); // a surrogate pair

// An edit of at most 5 characters takes what is typed, pasted or set up to 5
// code points: a pair counts once and is never cut in half, and what does not
// fit is the end of what came in.
TEST(CharacterLimit, TheEditTakesWholeCharactersUpToItsLimit) {
    struct Case {
        const char* why;
        QString before;
        int cursor;
        QString typed;
        QString expected;
    };
    const Case cases[] = {
        {"a pair as the last character", "abcd", 4, Smile, "abcd" + Smile},
        {"a pair beyond the limit", "abcde", 5, Smile, "abcde"},
        {"five pairs", Smile.repeated(4), 8, Smile, Smile.repeated(5)},
        {"a paste cut to its first characters", "ab", 2, "cd" + Smile + "ef", "abcd" + Smile},
        {"a paste cut before a pair", "abc", 3, "d" + Smile + Smile, "abcd" + Smile},
        {"a paste within the text", "abcd", 2, "XY", "abXcd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        QLineEdit edit;
        SetMaxCharacters(&edit, 5);
        edit.setText(c.before);
        edit.setCursorPosition(c.cursor);
        edit.insert(c.typed);
        EXPECT_EQ(edit.text(), c.expected);
    }

    QLineEdit edit;
    SetMaxCharacters(&edit, 5);
    edit.setText("abcd" + Smile + "x");
    EXPECT_EQ(edit.text(), "abcd" + Smile) << "a longer text set keeps its first characters";
    edit.setText("abcd");
    edit.setFocus();
    QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, Smile);
    QApplication::sendEvent(&edit, &key);
    EXPECT_EQ(edit.text(), "abcd" + Smile) << "a pair typed as the last character";
}

} // namespace
