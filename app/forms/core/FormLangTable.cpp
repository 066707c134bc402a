#include "FormLangTable.h"

#include "MsgUpdateRules.h"
#include "OptAranjRules.h"
#include "PrevDrawRules.h"

#include <FisLmb.h>

#include <array>

QString LangTextOf(const TLangFile& lang, FormLangTable table, std::string_view name,
                   const QString& fallback) {
    for (const LangTextLine& entry : table) {
        if (entry.name != name)
            continue;
        const QString text = lang.GetLangCapt(entry.line);
        return text.isEmpty() ? fallback : text;
    }
    return fallback;
}

std::span<const NamedFormLangTable> AllFormLangTables() {
    static const std::array tables{
        NamedFormLangTable{"FormOptAranj", OptAranjLangTable()},
        NamedFormLangTable{"FormPrevDraw", PrevDrawLangTable()},
        NamedFormLangTable{"FormMsgUpdate", MsgUpdateLangTable()},
    };
    return tables;
}
