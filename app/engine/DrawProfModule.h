#pragma once

#include "Draw2DTypes.h"

#include <FisLay.h>

#include <QString>

class TLstDrawProf;

// Values that every profile of the process shares. They live on the thread
// that runs the profile engine (the user-interface thread) only.

// Preview colour and layer name of the table layer (category "PRF_TAB") and
// of the point-code layer (category "PRF_CODES"), set by LoadProfLayers.
extern TColor PrfTabColor;
extern TColor PrfCodesColor;
extern QString PrfTabLayer;
extern QString PrfCodesLayer;

// The captions of the preview tree's two groups of cross sections: connected
// ones that belong to no longitudinal profile of the job, and unconnected
// ones. The preview form sets them.
extern QString PrfCaptionFreeConnectedPT;
extern QString PrfCaptionUnconnectedPT;

// Loads the layer file (once into Layers, the program's table unless given).
// Loaded: the colours and names of the
// first layers of "PRF_TAB" and "PRF_CODES" (colour 7 and no name when the
// category has none). Not loaded: table colour 0, code colour magenta, no
// names.
void LoadProfLayers(const QString& LayFile, TLayTable& Layers = LayTable);

// The list that receives the pieces of a longitudinal profile split to a
// length, one per thread; none until a job or a settings preview creates it
// on the thread.
TLstDrawProf* LstDrawProfSplit();
// Creates the list when there is none; true when this call created it (the
// caller then releases it when it ends).
bool AcquireLstDrawProfSplit();
// Frees the list; the next AcquireLstDrawProfSplit creates a new one.
void ReleaseLstDrawProfSplit();

// Every value above back to its state at program start (for tests).
void ResetDrawProfModuleValues();
