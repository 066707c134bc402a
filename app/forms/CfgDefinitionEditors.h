#pragma once

#include <QString>

// The editors of the definition files the options form's files page opens:
// the band table, the code file and the layer file, each shown modally on
// a file (a full path). The program installs its editors; without them the
// editor buttons do nothing.
class TCfgDefinitionEditors {
public:
    virtual ~TCfgDefinitionEditors() = default;
    virtual void ShowEditRtb(const QString& fileName) = 0;
    virtual void ShowEditCod(const QString& fileName) = 0;
    virtual void ShowEditLay(const QString& fileName) = 0;
};

// The installed editors, or null; the caller keeps them alive while set.
TCfgDefinitionEditors* CfgDefinitionEditors();
void SetCfgDefinitionEditors(TCfgDefinitionEditors* editors);
