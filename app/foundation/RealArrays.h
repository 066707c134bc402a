#pragma once

#include <QList>

// Arrays of reals as the program passes them round, and two operations on
// them.

// A growable array of reals, indexed from 0.
using TExtendedArray = QList<double>;

// The sum of every element; 0 for an empty array.
double SumArray(const TExtendedArray& values);
// Multiplies every element by factor, but only when there are two or more.
void ScaleArray(TExtendedArray& values, double factor);
