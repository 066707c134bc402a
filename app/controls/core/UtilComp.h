#pragma once

// The controls' shared routines without widgets: numbers, texts, key tests,
// splitting, angle texts, the (real, integer) list and the canvas helpers.
#include "AngleText.h"
#include "ExtIntList.h"
#include "UtilCompCanvas.h"
#include "UtilCompKeys.h"
#include "UtilCompNumbers.h"
#include "UtilCompSplit.h"
#include "UtilCompText.h"
