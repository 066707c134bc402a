#include "ExcelSession.h"

#include <FileSystem.h>
#include <QtText.h>
#include <RuntimeFolder.h>

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <stdio.h>
#include <unistd.h>

namespace {

// Names tried before the export gives up.
constexpr int MaxNameTries = 1000;

QString candidateName(const QString& Folder, const QString& BaseName, int Try) {
    const QString name = Try == 1 ? BaseName : QStringLiteral("%1 (%2)").arg(BaseName).arg(Try);
    return QDir(Folder).filePath(name + QStringLiteral(".xlsx"));
}

// Gives the temporary file the name only when nothing stands there: no file,
// no link, dangling or not (which is never followed). False, with errno,
// when the name is taken or the file cannot have it.
bool moveToFreeName(const QString& From, const QString& To) {
    if (platform::renameNoReplace(platform::toPath(From), platform::toPath(To)))
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the flag: a second link made anew, then the
    // temporary name removed.
    const QByteArray from = QFile::encodeName(From);
    if (::link(from.constData(), QFile::encodeName(To).constData()) != 0)
        return false;
    ::unlink(from.constData());
    return true;
}

// Renames the temporary file to the first free name; never replaces a file
// and never writes through a link.
QString renameToFreeName(const QString& TempFileName, const QString& Folder,
                         const QString& BaseName) {
    for (int i = 1; i <= MaxNameTries; ++i) {
        const QString candidate = candidateName(Folder, BaseName, i);
        if (moveToFreeName(TempFileName, candidate))
            return candidate;
        if (errno != EEXIST)
            return QString();
    }
    return QString();
}

// The folder of the user's own this run made when the usual name was taken;
// removed when the program ends, unless a workbook in it is still wanted.
struct MadeTablesFolder {
    std::filesystem::path folder;
    ~MadeTablesFolder() {
        if (!folder.empty())
            ::rmdir(folder.c_str());
    }
};

} // namespace

QString PrivateTablesFolder() {
    // Qt names no temporary folder when the one of the environment is missing.
    const QString tempPath = QDir::tempPath();
    if (tempPath.isEmpty())
        return QString();
    const std::filesystem::path temp = platform::toPath(tempPath);
    const std::string name = "sorvan-tables-" + std::to_string(::geteuid());
    if (const auto own = platform::privateFolder(temp, name))
        return platform::fromPath(*own);
    // Someone else holds the usual name: a folder of a fresh name instead,
    // which no one can have taken before, the same one for every export of
    // this run.
    static MadeTablesFolder made;
    if (!made.folder.empty() && made.folder.parent_path() == temp &&
        platform::privateFolder(temp, made.folder.filename().string()))
        return platform::fromPath(made.folder);
    std::string pattern = (temp / (name + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
        return QString();
    made.folder = pattern;
    return platform::fromPath(made.folder);
}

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
