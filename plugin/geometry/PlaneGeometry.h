#pragma once

// The plug-in's plane geometry: points, angles, distances, bulge arcs and
// intersections. Stateless functions that allocate nothing; predicates give true
// or false, intersections the number of points written.
#include "BulgeArcs.h"
#include "Intersections.h"
#include "PlaneAngles.h"
#include "PlaneConstructions.h"
#include "PlaneDistances.h"
#include "PlaneScalars.h"
#include "PlaneTypes.h"
#include "PointPredicates.h"
