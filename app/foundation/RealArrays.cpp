/*
 * Plain loops over the elements; scaling works in the caller's array, so {2, 3} by 10 becomes {20,
 * 30} while {2} stays {2}.
 */
#include "RealArrays.h"

double SumArray(const TExtendedArray& values) {
    double sum = 0;
    for (const double v : values)
        sum += v;
    return sum;
}

void ScaleArray(TExtendedArray& values, double factor) {
    if (values.size() < 2)
        return;
    for (double& v : values)
        v *= factor;
}
