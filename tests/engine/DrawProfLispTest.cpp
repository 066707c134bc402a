// Drawing a computed profile into a LISP program, run in the stand-in CAD
// host.
#include "DrawProfDrawFixture.h"

#include "FctStrEscapes.h"
#include "GoldenFile.h"
#include "LispTestHost.h"

#include <algorithm>

namespace {

// The program's lines, one per line of the text.
QString Lines(const TLspContainer& lsp) {
    QString text;
    for (int i = 0; i < lsp.CountLines(); ++i)
        text += lsp.ItemLsp(i) + u'\n';
    return text;
}

int CountVertices(const cadhost::GroupList& groups) {
    return int(std::count_if(groups.begin(), groups.end(),
                             [](const cadhost::Group& g) { return g.code == 10; }));
}

} // namespace

class DrawProfLispTest : public DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        lsp.emplace();
        prof->IsLspContainer = true;
        prof->LspContainer = &*lsp;
    }
};

// The profile of the display-list test as one anonymous block inserted at
// (1000, 500): its text is the reviewed file, and the host makes of it one
// insert on the table layer whose block holds the entities on layer "0".
TEST_F(DrawProfLispTest, ProfileAsAnonymousBlockMatchesItsFileAndRunsInTheHost) {
    LoadGoldenProfile();
    prof->PinsX = 1000;
    prof->PinsY = 500;
    prof->CulLinSectProf = 5;
    prof->LoadObjToContainer(true);
    EXPECT_EQ(prof->PinsX, 1000);
    EXPECT_EQ(prof->PinsY, 500);

    const QString text = Lines(*lsp);
    ExpectGoldenBytes(text.toUtf8(), QStringLiteral("profile-block.lsp"));

    // The job makes the text style of the fonts before it draws.
    TLspContainer setUp;
    setUp.MakeTextStyle(QStringLiteral("ARIAL"), QStringLiteral("arial.ttf"));
    cadhost::lisp::LispTestHost host;
    const cadhost::lisp::RunResult result =
        host.run(EncodeUnicodeEscapes(Lines(setUp) + text).toStdString());
    ASSERT_TRUE(result.ok) << host.describeFailure();
    EXPECT_TRUE(host.notes().empty()) << host.notes().front();
    const auto inserts = host.entities("INSERT");
    ASSERT_EQ(inserts.size(), 1u);
    EXPECT_EQ(host.entities("*").size(), 1u) << "nothing outside the block";
    const cadhost::GroupList& insert = inserts[0].groups;
    EXPECT_EQ(*cadhost::findString(insert, 8), "PRF_TAB");
    const cadhost::Point3 at = cadhost::findPoint(insert, 10).value();
    EXPECT_EQ(at.x, 1000);
    EXPECT_EQ(at.y, 500);
    EXPECT_EQ(at.z, 0);

    const auto entities = host.blockEntities(*cadhost::findString(insert, 2));
    ASSERT_EQ(entities.size(), 27u) << "as many as the display list holds";
    int profiles = 0;
    for (const auto& entity : entities) {
        SCOPED_TRACE(entity.type);
        EXPECT_EQ(*cadhost::findString(entity.groups, 8), "0");
        if (entity.type == "LWPOLYLINE" && cadhost::findInteger(entity.groups, 62) == 5) {
            ++profiles;
            EXPECT_EQ(CountVertices(entity.groups), 3) << "one vertex per station";
        }
    }
    EXPECT_EQ(profiles, 1);
}
