#include <UsableCpus.h>

#include <gtest/gtest.h>

#include <sched.h>

#include <thread>

namespace {

// The count follows the affinity mask of the thread that asks (taskset sets
// the whole process's), not the machine's number of CPUs.
TEST(UsableCpusTest, CountsTheCpusOfTheAffinityMask) {
    unsigned counted = 0;
    unsigned pinned = 0;
    std::thread([&] {
        cpu_set_t all;
        CPU_ZERO(&all);
        ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
        counted = platform::usableCpuCount();
        EXPECT_EQ(counted, unsigned(CPU_COUNT(&all)));
        int first = 0;
        while (!CPU_ISSET(first, &all))
            ++first;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(first, &one);
        ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
        pinned = platform::usableCpuCount();
    }).join();
    EXPECT_GE(counted, 1u);
    EXPECT_EQ(pinned, 1u);
}

} // namespace
