#pragma once

// The LISP texts the program writes for the drawing program: entities, the
// definitions of its LISP library (with the text-measuring, table and
// parcel definitions), and the calls and commands that use them.
#include "EntMakeCalls.h"
#include "EntMakeEntities.h"
#include "EntMakeLibrary.h"
#include "EntMakeParcel.h"
#include "EntMakePoints.h"
#include "EntMakeTable.h"
#include "EntMakeTextMeasure.h"
#include "EntMakeTexts.h"
#include "EntMakeValues.h"
