// A display list that runs out of memory while a profile is drawn. The
// program of this test replaces the global operator new, so it stands apart
// from the other engine tests.
#include "DrawProfDrawFixture.h"
#include "FailingAllocations.h"
class DisplayListOutOfMemoryDrawTest : public DrawTest {};


TEST_F(DisplayListOutOfMemoryDrawTest, FullDisplayListShowsMessage113AndIsEmptied) {
    LoadGoldenProfile();
    // A display list at the edge of its capacity whose next line cannot grow
    // its list.
    for (int i = 0; i < 1 << 14; ++i)
        view.Container2D().AddLine(0, 0, 1, 1, 0, 0, psSolid);
    {
        FailingAllocations limit(1 << 20);
        prof->LoadObjToContainer(false);
    }
    EXPECT_EQ(view.Container2D().CountObj(), 0);
    EXPECT_FALSE(view.Container2D().OutOfMemory());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].first, 113);
}
