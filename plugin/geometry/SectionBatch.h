#pragma once

#include "Surface.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace sorvan::plugin {

// One section of a batch: its cut line and where its located point is
// searched, in; the finished chains and the location, out.
struct BatchSection {
    CPolyline3d cutLine;
    SectionLocation location;
    std::vector<CPolyline3d> chains;
};

// Sections of one surface cut by as many threads as the machine has cores,
// each with a cutter of its own. Cut hands out the sections of a batch one at
// a time to the threads and returns once every section is cut and every
// thread has ended; each section's chains are those CSurface::ComputeSection
// gives for it alone, whatever thread cut it, so a batch's results in input
// order are one thread's. The surface must not change while a batch is cut.
class SectionBatchCutter {
public:
    // threads 0: one per core.
    explicit SectionBatchCutter(CSurface& surface, unsigned threads = 0);
    ~SectionBatchCutter();
    SectionBatchCutter(const SectionBatchCutter&) = delete;
    SectionBatchCutter& operator=(const SectionBatchCutter&) = delete;

    unsigned Threads() const { return static_cast<unsigned>(cutters_.size()); }
    // Cuts each section with `locate` as ComputeSection takes it. An exception
    // of a thread is thrown here, after every thread has ended.
    void Cut(std::vector<BatchSection>& sections, int locate);

private:
    CSurface& surface_;
    std::vector<std::unique_ptr<SectionCutter>> cutters_;
};

} // namespace sorvan::plugin
