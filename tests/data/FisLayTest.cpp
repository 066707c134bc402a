#include "FisLay.h"

#include <gtest/gtest.h>

TEST(LayerNames, CharactersLayerNamesCannotHoldAreReplaced) {
    const struct {
        QString text;
        QString name;
    } cases[] = {
        {QStringLiteral(u"  my:layer*1  "), QStringLiteral(u"my-layer\u00B71")},
        {QStringLiteral(u"a/b=c?d\\e"), QStringLiteral(u"a_b_c_d_e")},
        {QStringLiteral(u"\"x`"), QStringLiteral(u"'x'")},
        {QStringLiteral(u"a,b;c"), QStringLiteral(u"a\u00B8b\u00B8c")},
        {QStringLiteral(u"<a>|b"), QStringLiteral(u"\u00ABa\u00BB\u00A6b")},
        {QStringLiteral(u"\x01x\x1f\tz\t"), QStringLiteral(u"_x__z_")},
        {QStringLiteral(u"PRF_TAB"), QStringLiteral(u"PRF_TAB")},
        {QStringLiteral(u"   "), QString()},
        {QString(), QString()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NormalizeLayerName(c.text), c.name) << c.text.toStdString();
        EXPECT_EQ(NormalizeLayerName(c.name), c.name) << c.text.toStdString();
    }
}

TEST(LayerNames, LongNamesAreCutTo31Units) {
    EXPECT_EQ(NormalizeLayerName(QString(40, u'L')), QString(31, u'L'));
    // Blanks count only after trimming.
    EXPECT_EQ(NormalizeLayerName(QStringLiteral(u"  ") + QString(31, u'M') + QStringLiteral(u"  ")),
              QString(31, u'M'));
    // A character outside the basic plane is never split at the cut.
    const QString emoji = QStringLiteral(u"\U0001F600");
    EXPECT_EQ(NormalizeLayerName(QString(30, u'a') + emoji), QString(30, u'a'));
    EXPECT_EQ(NormalizeLayerName(QString(29, u'a') + emoji + QStringLiteral(u"b")),
              QString(29, u'a') + emoji);
}
