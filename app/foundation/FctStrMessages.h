#pragma once

#include "FctStrTypes.h"

#include <QString>

// Message templates mark each value with the placeholder "..."; values are
// filled in order. Captions double "&".

// The first "..." replaced by value.
QString FillPlaceholder(const QString& templ, const QString& value);
// FillPlaceholder when value is not empty, else the template unchanged.
QString FillPlaceholderIf(const QString& templ, const QString& value);
// Every "..." replaced by value.
QString FillAllPlaceholders(const QString& templ, const QString& value);
// Successive placeholders filled with the values in order. An empty value skips
// its placeholder unless insertEmpty; extra values change nothing and missing
// values leave their placeholders in the text.
QString FillPlaceholders(const QString& templ, const TStringsArray& values, bool insertEmpty);
// Every "&" written as "&&".
QString EscapeAmpersand(const QString& text);
