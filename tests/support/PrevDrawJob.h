#pragma once

#include "ProfileDataFile.h"

#include <QString>

#include <vector>

// The files of a sheet arrangement run in a folder: a configuration naming
// the folder's layer file (tables, codes, sheet frames and marks), that layer
// file, and the exchange file with the blocks. The job selects cross
// sections (or, with longitudinal, longitudinal profiles), inserted at
// (1000, 500), without a title block.
bool WritePrevDrawFolder(const QString& folder, const std::vector<ProfileDataBlock>& blocks,
                         bool longitudinal = false);

// The same folder for a job of longitudinal profiles, split to pieces of
// `splitLength` millimetres.
bool WritePrevDrawLongFolder(const QString& folder, const std::vector<ProfileDataBlock>& blocks,
                             double splitLength);

// A cross section of three stations, `width` metres wide.
ProfileDataBlock PrevDrawCross(const QString& number, double width);
