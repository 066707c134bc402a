#pragma once

#include <QString>

#include <span>
#include <string_view>

class TLangFile;

// What a line of the language file gives a form: the caption of the named
// object (text, title, or the window title for the form itself), its hint (the
// line's part after ";"), or a text the form keeps (a field of its texts,
// named by the field).
enum class LangTextTarget { Caption, Hint, Text };

struct LangTextLine {
    int line;
    std::string_view name;
    LangTextTarget target;
};

// A form's table: every language line it uses, with the object or field it
// goes to.
using FormLangTable = std::span<const LangTextLine>;

// The named entry's text in the language, or fallback when the table has no
// such entry or the language's line is empty.
QString LangTextOf(const TLangFile& lang, FormLangTable table, std::string_view name,
                   const QString& fallback);

// Every form's table, for the checks over all forms.
struct NamedFormLangTable {
    std::string_view form;
    FormLangTable table;
};
std::span<const NamedFormLangTable> AllFormLangTables();
