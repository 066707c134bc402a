#include "CfgDefinitionEditors.h"

#include "DataModuleSRN.h"
#include "FrmEditCod.h"
#include "FrmEditLay.h"
#include "FrmEditRtb.h"
#include "ProgramForm.h"

namespace {

// The code and layer editors draw from the data module's shared lists: they
// are handed over in the style the options form shows now, which the user
// may have changed since the last editor. The band-table editor follows the
// style with lists of its own.
void EditorImagesInActiveStyle() {
    if (TDataModuleSRN* module = DataModuleSRN())
        module->EditorListsAccordingToBkgStyle();
}

// The program's own editors, over the form that is active when one is asked
// for (the options form whose button was pressed).
class TFileEditors final : public TCfgDefinitionEditors {
public:
    void ShowEditRtb(const QString& fileName) override {
        ::ShowEditRtb(ProgramForm::activeForm(), fileName);
    }
    void ShowEditCod(const QString& fileName) override {
        EditorImagesInActiveStyle();
        ::ShowEditCod(ProgramForm::activeForm(), fileName);
    }
    void ShowEditLay(const QString& fileName) override {
        EditorImagesInActiveStyle();
        ::ShowEditLay(ProgramForm::activeForm(), fileName);
    }
};

TFileEditors FileEditors;
TCfgDefinitionEditors* InstalledEditors = &FileEditors;

} // namespace

TCfgDefinitionEditors* CfgDefinitionEditors() {
    return InstalledEditors;
}

void SetCfgDefinitionEditors(TCfgDefinitionEditors* editors) {
    InstalledEditors = editors ? editors : &FileEditors;
}
