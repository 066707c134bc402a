#pragma once

#include "FormLangTable.h"

// The options form's pages: every caption, radio and combo item, grid column
// caption and legend text, the model menu's items, and the texts the form
// keeps (the omitted-code prompt "FSintCod", the object-code example
// "FSImpIdObj" and its prefix "ObjCodeExamplePrefix"). A name "Object#i" is
// item i of a combo box or the caption of column i of a grid.
FormLangTable CfgProfPageLangTable();
