#pragma once

// The program's text and number functions: text editing, number formatting and
// parsing, message placeholders, delimited lines, tables of texts, escapes and
// width estimates of texts in CAD stroke fonts.
#include "FctStrCadWidths.h"
#include "FctStrDelimited.h"
#include "FctStrEdit.h"
#include "FctStrEscapes.h"
#include "FctStrGrid.h"
#include "FctStrMessages.h"
#include "FctStrNumbers.h"
#include "FctStrTypes.h"
