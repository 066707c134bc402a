#pragma once

#include <QString>

// The editors of the definition files the options form's files page opens:
// the band table, the code file and the layer file, each shown modally on
// a file (a full path). By default they are the program's own editors
// (`ShowEditRtb`, `ShowEditCod`, `ShowEditLay`); tests put others in place.
class TCfgDefinitionEditors {
public:
    virtual ~TCfgDefinitionEditors() = default;
    virtual void ShowEditRtb(const QString& fileName) = 0;
    virtual void ShowEditCod(const QString& fileName) = 0;
    virtual void ShowEditLay(const QString& fileName) = 0;
};

// The editors in place; the caller of SetCfgDefinitionEditors keeps its own
// alive while they are set, and null puts the program's own back.
TCfgDefinitionEditors* CfgDefinitionEditors();
void SetCfgDefinitionEditors(TCfgDefinitionEditors* editors);
