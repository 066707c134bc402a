#pragma once

#include <QString>

#include <chrono>

// The clock of the grid benchmarks' manual timing.
using Clock = std::chrono::steady_clock;

inline double Seconds(Clock::time_point Start) {
    return std::chrono::duration<double>(Clock::now() - Start).count();
}

// The point table the grid benchmarks load, one row per point: name, north,
// east, height, code and a remark.
inline QString CellText(int Row, int Col) {
    switch (Col) {
    case 0:
        return QStringLiteral("P%1").arg(Row + 1);
    case 1:
        return QString::number(4'500'000.0 + Row * 0.731, 'f', 3);
    case 2:
        return QString::number(300'000.0 + Row * 0.377, 'f', 3);
    case 3:
        return QString::number(100.0 + (Row % 977) * 0.01, 'f', 2);
    case 4:
        return Row % 3 == 0 ? QStringLiteral("AX") : QStringLiteral("K1");
    default:
        return Row % 5 == 0 ? QStringLiteral("fence corner") : QString();
    }
}
