/*
 * Lets one test body run the same steps over each editor: it opens the form through its common
 * base class and finds the Save button by name.
 */
#pragma once

// The three file editors, each made over a file, with the name of its Save
// button.

#include "FileEditorForm.h"
#include "FisLmb.h"
#include "FrmEditCod.h"
#include "FrmEditLay.h"
#include "FrmEditRtb.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

struct EditorOver {
    const char* name;
    const char* save;
    std::function<std::unique_ptr<TFileEditorForm>(const QString&)> open;
};

// The band-table entry captures english by reference, so the list must not outlive it.
inline std::vector<EditorOver> Editors(const TLangFile& english) {
    return {{"code editor", "BtnSave",
             [](const QString& file) { return std::make_unique<TFormEditCod>(file); }},
            {"layer editor", "BtnSave",
             [](const QString& file) { return std::make_unique<TFormEditLay>(file); }},
            {"band-table editor", "ButtonSave", [&english](const QString& file) {
                 return std::make_unique<TFormEditRtb>(file, english);
             }}};
}
