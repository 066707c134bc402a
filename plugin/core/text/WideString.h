#pragma once

// The plug-in's wide-string library: texts are std::u16string, positions 1-based
// UTF-16 units.
#include "WideAlign.h"
#include "WideCodePage.h"
#include "WideEdit.h"
#include "WideJoin.h"
#include "WideNumber.h"
#include "WideSplit.h"
