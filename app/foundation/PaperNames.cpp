#include "PaperNames.h"

#include "FctStrNumbers.h"

#include <QPageSize>
#include <QRegularExpression>
#include <QSizeF>

namespace {

// Two numbers joined by an "x", the first with its unit or not ("100mm x
// 150mm"): the name already tells the size.
bool TellsASize(const QString& name) {
    static const QRegularExpression sized(
        QStringLiteral("\\d\\s*(?:mm|cm|in|pt|\")?\\s*[x\\x{00D7}]\\s*\\d"),
        QRegularExpression::CaseInsensitiveOption);
    return sized.match(name).hasMatch();
}

} // namespace

QString SizedPaperName(const QPageSize& size) {
    const QString name = size.name().trimmed();
    if (TellsASize(name))
        return name;
    const bool inInch = size.definitionUnits() == QPageSize::Inch;
    const QSizeF measured = size.size(inInch ? QPageSize::Inch : QPageSize::Millimeter);
    const int decimals = inInch ? 2 : 1;
    const QString width = FloatToTextNoDotZero(measured.width(), 0, decimals);
    const QString height = FloatToTextNoDotZero(measured.height(), 0, decimals);
    const QString sizeText = inInch
                                 ? width + QStringLiteral("\"x") + height + u'"'
                                 : width + QStringLiteral(" x ") + height + QStringLiteral(" mm");
    return name.isEmpty() ? sizeText : name + u' ' + sizeText;
}
