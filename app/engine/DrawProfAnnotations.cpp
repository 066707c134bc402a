// The band contents, annotations and dimensions of a profile: steps of its
// drawing that draw nothing yet.

#include "DrawProfModel.h"

void TDrawProf::DrawCods(double, double) {}

void TDrawProf::DrawSchemaTxt(double, double) {}

void TDrawProf::DrawMarks(double, double) {}

void TDrawProf::DrawObjects(double, double) {}

void TDrawProf::DrawRubContent(const TabRubRec&, double, double, double) {}

void TDrawProf::DrawDimOriz(double, double, double) {}

void TDrawProf::DrawDimVert(double, double, double) {}

void TDrawProf::DrawDimBanda(bool) {}

void TDrawProf::DrawDimProf() {}
