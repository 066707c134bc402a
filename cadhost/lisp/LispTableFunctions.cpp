// Symbol tables: tblsearch, tblnext, tblobjname and regapp.
#include "LispArgs.h"
#include "LispCadSession.h"
#include "LispEntityLists.h"
#include "LispPrinter.h"

#include <map>

namespace cadhost::lisp {

namespace {

// Names of a table's records in order; for BLOCK the named and anonymous
// block definitions (not the spaces).
std::vector<std::string> recordNames(const cadhost::Drawing& drawing, const std::string& table) {
    std::vector<std::string> names;
    if (table == "BLOCK") {
        // The first two entries are the spaces; a drawing with no more blocks than these gives an
        // empty list.
        for (std::size_t i = 2; i < drawing.blocks().size(); ++i) {
            names.push_back(drawing.blocks()[i].name);
        }
        return names;
    }
    static const std::map<std::string, cadhost::TableKind> kinds = {
        {"LAYER", cadhost::TableKind::Layer},
        {"LTYPE", cadhost::TableKind::Linetype},
        {"STYLE", cadhost::TableKind::Style},
        {"APPID", cadhost::TableKind::Appid},
    };
    const auto kind = kinds.find(table);
    // An unknown table name isn't an error here: the empty list makes tblnext return nil.
    if (kind == kinds.end()) {
        return names;
    }
    for (cadhost::EntityName record : drawing.tableRecords(kind->second)) {
        const std::optional<cadhost::GroupList> list = drawing.get(record);
        // The pointer refers into list, which lives until the end of this pass. A record that
        // can't be read or has no group 2, its name, is left out.
        if (const std::string* name = list ? cadhost::findString(*list, 2) : nullptr) {
            names.push_back(*name);
        }
    }
    return names;
}

} // namespace

void registerTableFunctions(CadSession& session) {
    Interpreter& in = session.interpreter();
    cadhost::Drawing& drawing = session.drawing();
    // The record tblnext gives next, per table.
    auto cursors = std::make_shared<std::map<std::string, std::size_t>>();

    // Both lambdas hold the shared pointer to the cursors, so the map outlives this function and
    // tblsearch can move the place where tblnext goes on. The drawing is held by reference and
    // must outlive the registered functions.
    in.defineFunction("tblsearch", [&drawing, cursors](Interpreter&, Args& a) {
        a.expect(2, 3);
        const std::string table = upperAscii(a.string(0));
        const std::string name = displayText(a.string(1));
        const std::optional<cadhost::GroupList> record = drawing.tableSearch(table, name);
        // A true third argument makes tblnext continue after the record found. With names "0",
        // "WALLS", "DOORS", a search for "walls" matches index 1 and stores 2, so the next tblnext
        // gives "DOORS".
        if (record && a.has(2) && a[2].truthy()) {
            const std::vector<std::string> names = recordNames(drawing, table);
            for (std::size_t i = 0; i < names.size(); ++i) {
                if (upperAscii(names[i]) == upperAscii(name)) {
                    (*cursors)[table] = i + 1;
                }
            }
        }
        return record ? fromGroupList(*record) : Value();
    });
    in.defineFunction("tblnext", [&drawing, cursors](Interpreter&, Args& a) {
        a.expect(1, 2);
        const std::string table = upperAscii(a.string(0));
        // The first use of a table creates its entry with 0, so no explicit rewind is needed.
        std::size_t& cursor = (*cursors)[table];
        if (a.has(1) && a[1].truthy()) {
            cursor = 0;
        }
        // The names are read again on each call, so the cursor is a position in the current list
        // and not tied to a record.
        const std::vector<std::string> names = recordNames(drawing, table);
        // The cursor moves on before the lookup result is tested, so a name without a record is
        // passed over and not tried again. At the end it stays there, and further calls give nil
        // until a rewind, a tblsearch that moves it or new records at the end.
        while (cursor < names.size()) {
            const std::optional<cadhost::GroupList> record =
                drawing.tableSearch(table, names[cursor++]);
            if (record) {
                return fromGroupList(*record);
            }
        }
        return Value();
    });
    in.defineFunction("tblobjname", [&drawing](Interpreter&, Args& a) {
        a.expect(2, 2);
        const cadhost::EntityName name =
            drawing.tableObject(upperAscii(a.string(0)), displayText(a.string(1)));
        return name ? Value::ename(name.id()) : Value();
    });
    in.defineFunction("regapp", [&drawing](Interpreter&, Args& a) {
        a.expect(1, 1);
        const std::string name = displayText(a.string(0));
        // Any status other than Registered gives nil, so a name is returned only when this call
        // registered it.
        return drawing.registerApplication(name) == cadhost::RegisterStatus::Registered
                   ? makeString(name)
                   : Value();
    });
}

} // namespace cadhost::lisp
