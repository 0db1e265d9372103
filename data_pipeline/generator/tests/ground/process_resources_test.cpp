#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "data_pipeline/generator/ground/process_resources.h"
#include "data_pipeline/generator/units/header_units.h"

#if defined(__linux__)
#include <sched.h>
#endif

namespace {

#if defined(__linux__)
// A process bound to one core (taskset -c 0) runs its units on one thread, not on one per core of
// the machine: each thread keeps a translation unit and a pool of memory of its own.
TEST(ProcessResources, BoundToOneCoreTheUnitsRunOnOneThread)
{
    cpu_set_t allowed;
    ASSERT_EQ(sched_getaffinity(0, sizeof(allowed), &allowed), 0);
    int firstCore = 0;
    while (!CPU_ISSET(firstCore, &allowed)) ++firstCore;

    unsigned cores = 0;
    std::vector<int> ran(16, 0);
    std::set<std::thread::id> workers;
    // A thread of its own, so that the binding does not outlast the test; the workers inherit it.
    std::thread bound([&] {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(firstCore, &one);
        if (sched_setaffinity(0, sizeof(one), &one) != 0) return;
        cores = usableCoreCount();
        std::mutex guard;
        runInParallel(ran.size(), [&](std::size_t i) {
            const std::lock_guard<std::mutex> lock(guard);
            ++ran[i];
            workers.insert(std::this_thread::get_id());
        });
    });
    bound.join();
    EXPECT_EQ(cores, 1u);
    EXPECT_EQ(workers.size(), 1u);
    EXPECT_EQ(ran, std::vector<int>(16, 1));
}
#endif

// The summary's stage lines begin as its total time does, "Time: ", which compare-catalogue.sh
// leaves out as the figures that differ between two runs.
TEST(ProcessResources, StageLinesAreTimeLines)
{
    StageTimes times;
    endStage(times, "the sources");
    endStage(times, "the rules");
    EXPECT_EQ(times.text.rfind("Time: the sources: ", 0), 0u) << times.text;
    const std::size_t second = times.text.find('\n') + 1;
    EXPECT_EQ(times.text.compare(second, 17, "Time: the rules: "), 0) << times.text;
    EXPECT_EQ(times.text.back(), '\n');
}

}  // namespace
