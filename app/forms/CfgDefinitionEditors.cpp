#include "CfgDefinitionEditors.h"

namespace {
TCfgDefinitionEditors* InstalledEditors = nullptr;
}

TCfgDefinitionEditors* CfgDefinitionEditors() {
    return InstalledEditors;
}

void SetCfgDefinitionEditors(TCfgDefinitionEditors* editors) {
    InstalledEditors = editors;
}
