/*
 * Finds a form's text by name through its table of language lines, with the caller's default as
 * the way out, and gathers the forms' tables into one list for checks that run over them.
 */
#include "FormLangTable.h"

#include "AboutBoxRules.h"
#include "CfgPreviewValues.h"
#include "CfgProfLangLines.h"
#include "CfgProfRules.h"
#include "DrawPctRules.h"
#include "EditRtbRules.h"
#include "MsgUpdateRules.h"
#include "OptAranjRules.h"
#include "PrevDrawRules.h"
#include "PrevProfRules.h"

#include <FisLmb.h>

#include <array>

QString LangTextOf(const TLangFile& lang, FormLangTable table, std::string_view name,
                   const QString& fallback) {
    for (const LangTextLine& entry : table) {
        // The first entry with the name decides: when its line is empty the fallback is returned,
        // and a later entry of the same name is not tried.
        if (entry.name != name)
            continue;
        // Reads the caption part whatever the entry's target; Hint entries need GetLangHint, as in
        // TMsgUpdateTexts::Load.
        const QString text = lang.GetLangCapt(entry.line);
        return text.isEmpty() ? fallback : text;
    }
    return fallback;
}

std::span<const NamedFormLangTable> AllFormLangTables() {
    // Static because the returned span only points into the array.
    static const std::array tables{
        NamedFormLangTable{"FormCfgProf", CfgProfLangTable()},
        NamedFormLangTable{"FormCfgProf previews", CfgPreviewLangTable()},
        NamedFormLangTable{"FormCfgProf pages", CfgProfPageLangTable()},
        NamedFormLangTable{"FormOptAranj", OptAranjLangTable()},
        NamedFormLangTable{"FormPrevDraw", PrevDrawLangTable()},
        NamedFormLangTable{"FormPrevProf", PrevProfLangTable()},
        NamedFormLangTable{"FormAboutBox", AboutBoxLangTable()},
        NamedFormLangTable{"FormEditRtb", EditRtbLangTable()},
        NamedFormLangTable{"FormMsgUpdate", MsgUpdateLangTable()},
        NamedFormLangTable{"FormDrawPct", DrawPctLangTable()},
    };
    return tables;
}
