#pragma once

#include "FrmCfgProf.h"
#include "FrmDrawPct.h"
#include "FrmOptAranj.h"
#include "FrmPrevDraw.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

// A form under test: its name and how it is made.
using FormMaker = std::pair<const char*, std::function<std::unique_ptr<QWidget>()>>;

// The forms with groups of options that need no file of their own: the
// options form and the point drawing form (over the program folder's
// configuration), the sheet arrangement (over the sheets job the test wrote)
// and the arrangement choice with both rows and columns.
inline std::vector<FormMaker> FormsWithOptionGroups() {
    return {
        {"options form", [] { return std::make_unique<TFormCfgProf>(); }},
        {"point drawing form", [] { return std::make_unique<TFormDrawPct>(); }},
        {"sheet arrangement", [] { return std::make_unique<TFormPrevDraw>(); }},
        {"arrangement choice",
         [] {
             auto choice = std::make_unique<TFormOptAranj>();
             TArrangeChoiceArgs args;
             args.HasCols = args.HasRows = true;
             choice->InitForm(args, 0);
             return choice;
         }},
    };
}
