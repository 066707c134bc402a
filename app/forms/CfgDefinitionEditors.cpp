#include "CfgDefinitionEditors.h"

#include "FrmEditCod.h"
#include "FrmEditLay.h"
#include "FrmEditRtb.h"
#include "ProgramForm.h"

namespace {

// The program's own editors, over the form that is active when one is asked
// for (the options form whose button was pressed).
class TFileEditors final : public TCfgDefinitionEditors {
public:
    void ShowEditRtb(const QString& fileName) override {
        ::ShowEditRtb(ProgramForm::activeForm(), fileName);
    }
    void ShowEditCod(const QString& fileName) override {
        ::ShowEditCod(ProgramForm::activeForm(), fileName);
    }
    void ShowEditLay(const QString& fileName) override {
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
