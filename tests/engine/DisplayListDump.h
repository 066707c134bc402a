#pragma once

#include "Container2D.h"

#include <QString>

#include <gtest/gtest.h>

#include <vector>

// The entities of a display list in draw order, in a form that tests compare
// whole.
struct Shown {
    TObjType Kind = otLine;
    // Line: x1, y1, x2, y2; polyline: its vertices; text: x, y, height,
    // length, angle.
    std::vector<double> Values;
    TColor Cul = 0;
    int Style = 0; // the pen style; a text's alignment
    QString Font;
    QString Text;
};

// The table colour the profile tests set.
inline constexpr TColor TabColor = 0x00203040;

inline Shown Line(double x1, double y1, double x2, double y2, TColor cul = TabColor,
                  TPenStyle style = psSolid) {
    return {otLine, {x1, y1, x2, y2}, cul, style, {}, {}};
}
inline Shown Poly(std::vector<double> vertices, TColor cul, TPenStyle style) {
    return {otPoly, std::move(vertices), cul, style, {}, {}};
}
inline Shown Text(double x, double y, double height, double length, TTextAlign align, TColor cul,
                  const QString& font, const QString& text) {
    return {otText, {x, y, height, length, 0}, cul, align, font, text};
}

std::vector<Shown> DisplayList(const TContainer2D& list);
// The vertical lines that start at y.
std::vector<Shown> Vertical(const std::vector<Shown>& shown, double y);

// Kind, values to 1e-9, colour, style, font and text of every entity.
void ExpectDisplayList(const std::vector<Shown>& actual, const std::vector<Shown>& expected);
// Lists of values, each to 1e-9.
void ExpectValues(const std::vector<std::vector<double>>& actual,
                  const std::vector<std::vector<double>>& expected);
