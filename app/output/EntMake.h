#pragma once

// The LISP texts the program writes for the drawing program: entities, the
// definitions of its LISP library, and the calls and commands that use them.
#include "EntMakeCalls.h"
#include "EntMakeEntities.h"
#include "EntMakeLibrary.h"
#include "EntMakePoints.h"
#include "EntMakeTexts.h"
#include "EntMakeValues.h"
