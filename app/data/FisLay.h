#pragma once

#include <QString>

// The table of CAD layers on which the program draws, and the rules for layer
// names.

// The longest layer name the program writes, in UTF-16 units.
inline constexpr int MaxLayerNameLength = 31;

// A name every CAD host accepts as a layer name: blanks removed at both ends,
// the characters layer names cannot hold replaced by look-alikes, then cut to
// MaxLayerNameLength units (never between the two halves of a surrogate pair).
QString NormalizeLayerName(const QString& text);
