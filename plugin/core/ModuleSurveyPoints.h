// The module's survey-point lists, code filter and point tolerance as the
// alignment's matching takes them.
#pragma once

#include "SurveyPointLists.h"

namespace sorvan::plugin {

// Refers to the lists of the current module state.
SurveyPointLists ModuleSurveyPoints();

} // namespace sorvan::plugin
