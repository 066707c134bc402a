#include "ExcelSession.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

namespace {

// Names tried before the export gives up.
constexpr int MaxNameTries = 1000;

QString candidateName(const QString& Folder, const QString& BaseName, int Try) {
    const QString name = Try == 1 ? BaseName : QStringLiteral("%1 (%2)").arg(BaseName).arg(Try);
    return QDir(Folder).filePath(name + QStringLiteral(".xlsx"));
}

// Renames the temporary file to the first free name; never replaces a file.
QString renameToFreeName(const QString& TempFileName, const QString& Folder,
                         const QString& BaseName) {
    for (int i = 1; i <= MaxNameTries; ++i) {
        const QString candidate = candidateName(Folder, BaseName, i);
        if (!QFileInfo::exists(candidate) && QFile::rename(TempFileName, candidate))
            return candidate;
    }
    return QString();
}

} // namespace

bool StartExcel(TExcelApp& App, const QString& Folder, const QString& BaseName,
                const TWorkbookWriterFactory& CreateWriter) {
    App = TExcelApp();
    QTemporaryFile temp(QDir(Folder).filePath(QStringLiteral(".sorvan-XXXXXX.xlsx.part")));
    temp.setAutoRemove(false);
    if (!temp.open())
        return false;
    App.TempFileName = temp.fileName();
    temp.close();
    App.Folder = Folder;
    App.BaseName = BaseName;
    App.Writer = CreateWriter(App.TempFileName);
    return true;
}

TFinishExcel FinishExcel(TExcelApp& App, bool Show, bool Quit,
                         const std::function<bool(const QString& FileName)>& OpenDocument) {
    const bool written = App.Writer && App.Writer->Close() && !Quit;
    if (App.Writer)
        App.ErrorText = App.Writer->ErrorText();
    App.Writer.reset();
    if (!written) {
        QFile::remove(App.TempFileName);
        return TFinishExcel::Failed;
    }
    App.FileName = renameToFreeName(App.TempFileName, App.Folder, App.BaseName);
    if (App.FileName.isEmpty()) {
        App.ErrorText =
            QStringLiteral("No free file name for \u201E%1.xlsx\u201D in \u201E%2\u201D.")
                .arg(App.BaseName, QDir::toNativeSeparators(App.Folder));
        QFile::remove(App.TempFileName);
        return TFinishExcel::Failed;
    }
    if (!Show || !OpenDocument)
        return TFinishExcel::Written;
    return OpenDocument(App.FileName) ? TFinishExcel::Opened : TFinishExcel::NotOpened;
}
