#pragma once

// The profile engine: stations and bands, the profile, profile lists and the
// values that all profiles share.
#include "DrawProfBands.h"
#include "DrawProfList.h"
#include "DrawProfModel.h"
#include "DrawProfModule.h"
#include "DrawProfRoutines.h"
#include "DrawProfStations.h"
