#include "PaperNames.h"

#include <QPageSize>
#include <QSizeF>

#include <gtest/gtest.h>

namespace {

struct PaperNameCase {
    const char* name;
    QPageSize size;
    QString expected;
};

// The papers a printing system offers under their sizes' names get the size
// in the unit they are defined in; a name that tells a size keeps it.
TEST(PaperNames, ThePaperNameTellsItsSize) {
    const PaperNameCase cases[] = {
        {"metric standard", QPageSize(QPageSize::A3), QStringLiteral("A3 297 x 420 mm")},
        {"A4", QPageSize(QPageSize::A4), QStringLiteral("A4 210 x 297 mm")},
        {"imperial standard", QPageSize(QPageSize::Legal),
         QPageSize(QPageSize::Legal).name() + QStringLiteral(" 8.5\"x14\"")},
        {"inch decimals", QPageSize(QSizeF(7.25, 10.5), QPageSize::Inch, QStringLiteral("Exec")),
         QStringLiteral("Exec 7.25\"x10.5\"")},
        {"named custom size",
         QPageSize(QSizeF(100, 150.5), QPageSize::Millimeter, QStringLiteral("Label")),
         QStringLiteral("Label 100 x 150.5 mm")},
        {"a name with its size",
         QPageSize(QSizeF(80, 200), QPageSize::Millimeter, QStringLiteral("Roll 80x200")),
         QStringLiteral("Roll 80x200")},
        {"points are given in millimetres",
         QPageSize(QSizeF(283.46457, 566.92913), QPageSize::Point, QStringLiteral("Card")),
         QStringLiteral("Card 100 x 200 mm")},
    };
    for (const PaperNameCase& each : cases) {
        SCOPED_TRACE(each.name);
        EXPECT_EQ(SizedPaperName(each.size), each.expected);
    }
    // Qt names a size without a name by its size.
    const QPageSize unnamed(QSizeF(100, 150), QPageSize::Millimeter);
    EXPECT_EQ(SizedPaperName(unnamed), unnamed.name());
}

} // namespace
