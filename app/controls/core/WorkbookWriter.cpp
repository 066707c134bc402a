/*
 * Hashes a cell style from the same fields that its equality compares, so equal styles get equal
 * hashes; the font name's hash seeds the mix of the others.
 */
#include "WorkbookWriter.h"

#include <QHashFunctions>

std::size_t HashCellStyle(const TCellStyle& Style) {
    std::size_t seed = qHash(Style.FontName);
    seed =
        qHashMulti(seed, Style.FontSize, Style.Bold, Style.Italic, Style.NumberFormat,
                   static_cast<int>(Style.HAlign), static_cast<int>(Style.VAlign), Style.WrapText,
                   Style.Fill, static_cast<int>(Style.Left), static_cast<int>(Style.Top),
                   static_cast<int>(Style.Bottom), static_cast<int>(Style.Right));
    return seed;
}
