// A display list that runs out of memory while sheets are added. The program
// of this test replaces the global operator new, so it stands apart from the
// other engine tests.
#include "EngineMessages.h"
#include "FailingAllocations.h"
#include "HeadlessPreviewView.h"
#include "SheetTestSupport.h"

#include <utility>
#include <vector>
class SheetOutOfMemoryTest : public SheetTest {};


TEST_F(SheetOutOfMemoryTest, DisplayListOutOfMemoryShowsMessage114AndAddsNoSheet) {
    std::vector<std::pair<int, QString>> shown;
    SetEngineMessageHook([&](int nr, const QString& text) { shown.emplace_back(nr, text); });
    THeadlessPreviewView view;
    TLstDrawPage list(LayFile(), layers);
    SetUpSheets(list, Settings(), 1000);
    list.SetDraw2D(&view);
    list.AddItemPage();
    {
        FailingAllocations failure(1);
        view.Container2D().AddLine(0, 0, 1, 1, 0, 0, psSolid);
    }
    ASSERT_TRUE(view.Container2D().OutOfMemory());
    const int objects = view.Container2D().CountObj();
    list.AddItemPage();
    SetEngineMessageHook({});
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, 114);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(view.Container2D().CountObj(), objects);
    EXPECT_DOUBLE_EQ(list.Ymin(), 200) << "the list is unchanged";
}
