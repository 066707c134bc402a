#include "SystemPrinters.h"

#include "PaperNames.h"
#include "Printers.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

// Paper numbers from here on name papers without a Windows number.
constexpr int firstCustomPaperNumber = 256;

int paperNumber(const QPageSize& size, qsizetype index) {
    const int windowsId = size.windowsId();
    return windowsId > 0 ? windowsId : firstCustomPaperNumber + static_cast<int>(index);
}

} // namespace

QStringList TSystemPrinters::PrinterNames() const {
    return QPrinterInfo::availablePrinterNames();
}

QString TSystemPrinters::DefaultPrinterName() const {
    return QPrinterInfo::defaultPrinterName();
}

std::optional<QList<TPrinterPaper>> TSystemPrinters::Papers(const QString& name) const {
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    const QList<QPageSize> sizes = info.supportedPageSizes();
    if (info.isNull() || sizes.isEmpty())
        return std::nullopt;
    QPrinter printer(info, QPrinter::HighResolution);
    QList<TPrinterPaper> papers;
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        printer.setPageSize(sizes[i]);
        QPageLayout layout = printer.pageLayout();
        layout.setOrientation(QPageLayout::Portrait);
        layout.setUnits(QPageLayout::Inch);
        const QSizeF size = sizes[i].size(QPageSize::Inch);
        const QMarginsF margins = layout.minimumMargins();
        papers.append({paperNumber(sizes[i], i), SizedPaperName(sizes[i]), size.width(),
                       size.height(), margins.left(), margins.top(), margins.right(),
                       margins.bottom()});
    }
    return papers;
}

int TSystemPrinters::DefaultPaperNumber(const QString& name) const {
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    const QList<QPageSize> sizes = info.supportedPageSizes();
    const qsizetype index = sizes.indexOf(info.defaultPageSize());
    return index < 0 ? 0 : paperNumber(sizes[index], index);
}

std::unique_ptr<TPrinterBackend> MakeSystemPrinters() {
    return std::make_unique<TSystemPrinters>();
}
