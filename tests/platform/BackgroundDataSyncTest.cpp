#include "BackgroundDataSync.h"
#include "TempFolder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace platform;

// Syncs asked for while the writer goes on writing, on a descriptor that can
// be synced or on one that cannot (a pipe), and none at all.
TEST(BackgroundDataSync, FinishReportsWhetherEverySyncSucceeded) {
    TempFolder folder;
    const int file = ::open((folder / "data.bin").c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(file, 0);
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    struct Case {
        const char* name;
        int fd;
        int requests;
        bool succeeds;
    };
    for (const Case& sample : {Case{"file", file, 50, true}, Case{"pipe", pipeEnds[1], 3, false},
                               Case{"none asked", pipeEnds[1], 0, true}}) {
        BackgroundDataSync sync(sample.fd);
        for (int k = 0; k < sample.requests; ++k) {
            ASSERT_EQ(::write(sample.fd, "abcd", 4), 4);
            sync.request();
        }
        EXPECT_EQ(sync.finish(), sample.succeeds) << sample.name;
        EXPECT_EQ(sync.finish(), sample.succeeds) << sample.name << ", again";
    }
    ::close(file);
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
}
