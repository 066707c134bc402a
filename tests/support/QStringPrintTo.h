#pragma once

#include <QString>

#include <ostream>

// Texts as gtest prints them in failures.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
