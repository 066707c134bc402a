/*
 * Checks that a station name gives back the same text however it was stored, copied, moved or
 * assigned. The samples lie on both sides of the limit for names held in place, and the inner loop
 * assigns each text over each of the five, so both kinds of storage replace and get replaced.
 */
#include "StationName.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

// Names held in place and longer ones keep their text through copies,
// moves and assignments between the two kinds.
TEST(StationName, KeepsItsTextThroughCopiesAndMoves) {
    const QString texts[] = {
        QString(),
        QStringLiteral("P1"),
        QStringLiteral("P\u00E9\u0219 123"), // seven units, the most held in place
        QStringLiteral("P1234567"),          // eight units
        QStringLiteral("a much longer point name"),
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        const TStationName name(text);
        EXPECT_EQ(name.ToString(), text);
        EXPECT_EQ(QString(name), text);
        EXPECT_EQ(name.isEmpty(), text.isEmpty());
        EXPECT_TRUE(name == text);
        EXPECT_TRUE(TStationName(QStringView(text)) == name);

        TStationName copy(name);
        TStationName moved(std::move(copy));
        EXPECT_EQ(moved.ToString(), text);
        // A moved-from name must be empty, which is more than the valid but unspecified state the
        // standard library promises for its own types.
        EXPECT_TRUE(copy.isEmpty());
        for (const QString& other : texts) {
            TStationName assigned(other);
            assigned = name;
            EXPECT_TRUE(assigned == name);
            TStationName moveAssigned(other);
            moveAssigned = std::move(assigned);
            EXPECT_EQ(moveAssigned.ToString(), text);
            EXPECT_EQ(TStationName(other) == name, other == text);
        }
    }
    std::vector<TStationName> grown(3, TStationName(texts[4]));
    // Growing to 100 elements carries the long names over to new storage, and the front one must
    // survive that.
    grown.resize(100, TStationName(texts[1]));
    EXPECT_EQ(grown.front().ToString(), texts[4]);
    EXPECT_EQ(grown.back().ToString(), texts[1]);
}
