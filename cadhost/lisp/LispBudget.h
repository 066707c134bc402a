// Allocation budget of a running evaluation. The evaluator counts steps
// itself; lists and strings are counted here, where they are made, so that a
// program that doubles a list in a loop stops with an error instead of
// exhausting memory. Without an active budget nothing is counted.
#pragma once

#include <cstdint>

namespace cadhost::lisp {

struct AllocationBudget {
    std::uint64_t unitsLeft = 0;
};

// Takes units from the active budget; raises "insufficient memory" when it is
// used up.
void chargeAllocation(std::uint64_t units);

// Makes a budget the active one for the current thread while it lives.
class BudgetScope {
public:
    explicit BudgetScope(AllocationBudget* budget);
    ~BudgetScope();
    BudgetScope(const BudgetScope&) = delete;
    BudgetScope& operator=(const BudgetScope&) = delete;

private:
    AllocationBudget* previous_;
};

} // namespace cadhost::lisp
