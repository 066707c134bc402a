#include "EnvironmentSetup.h"

#include "FctStrMessages.h"
#include "FisLay.h"
#include "FisLmb.h"
#include "FisRtb.h"
#include "LangSetup.h"
#include "LspAddLin.h"
#include "MessageSink.h"
#include "ProgramLog.h"

#include <FileSystem.h>
#include <FolderWriters.h>
#include <QtText.h>

#include <QDir>
#include <QFileInfo>

#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The settings file's name of the language file is taken only where no
// other user may have written it there: a file of the caller's own that
// only the caller may write. Else the copies would hand lines of any file
// the caller may read to whoever chose that name.
bool NamedByCallerAlone(const QString& settingsFile) {
    struct stat status {};
    return ::stat(platform::toPath(settingsFile).c_str(), &status) == 0 &&
           status.st_uid == ::geteuid() && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The language file that the settings file chooses (a missing name or file
// falls back as the language loading does; a settings file others may have
// written falls back to the default language file); empty without a
// settings file.
QString ChosenLanguageFileName(const TProgramFiles& files) {
    if (!QFileInfo::exists(files.settingsFile))
        return {};
    if (!NamedByCallerAlone(files.settingsFile)) {
        qCInfo(lcProgram,
               "other users may write the settings file %s: the default language "
               "file is copied",
               qUtf8Printable(files.settingsFile));
        return files.defaultLangFile;
    }
    TLangFile lang(ProgLangFileLines);
    lang.SetDefaultFile(files.defaultLangFile);
    lang.SetLangFileNameFromIni(files.settingsFile, files.programFolder, true);
    return lang.FileName();
}

// The owner of the program folder where it is another user's (root's
// too, when another user runs the set-up); none where it is the caller's
// or cannot be opened, where every write of the set-up fails on its own.
std::optional<uid_t> OtherUserOfFolder(const QString& folder) {
    const platform::Descriptor opened(
        ::open(platform::toPath(folder).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    const std::optional<platform::FolderOwner> owner = platform::ownerOfFolder(opened.get());
    if (!owner || owner->caller)
        return std::nullopt;
    return owner->user;
}

// That the program folder is another user's, whom the set-up is left to:
// from the default language file, which only the program's own texts are
// read from here (none the folder's owner chose), or else in English.
QString OtherUsersFolderText(const TProgramFiles& files, uid_t owner) {
    TLangFile lang(ProgLangFileLines);
    QString text;
    if (lang.LoadLangFromFile(files.defaultLangFile))
        text = lang.GetLangCapt(LangLineSetUpInOtherUsersFolder);
    if (text.isEmpty())
        text = QStringLiteral("The program folder „...” belongs to the user „...”: the set-up "
                              "changed nothing in it, as only the folder's owner writes there. "
                              "Run the set-up as that user.");
    return FillPlaceholder(FillPlaceholder(text, QDir::toNativeSeparators(files.programFolder)),
                           QString::fromLocal8Bit(platform::userName(owner)));
}

} // namespace

void RunEnvironmentSetup(const TProgramFiles& files, const SystemPathAdder& addToSystemPath) {
    if (const std::optional<uid_t> owner = OtherUserOfFolder(files.programFolder)) {
        CurrentMessageSink().showError(OtherUsersFolderText(files, *owner), true, false);
        return;
    }
    if (addToSystemPath && !addToSystemPath(files.programFolder))
        qCInfo(lcProgram, "the system search path was left as it is");
    WriteLspSetqVar(files.exeFile, QStringLiteral("PEXE"), files.lispFile);
    const QString langFile = ChosenLanguageFileName(files);
    if (langFile.isEmpty() || !QFileInfo::exists(langFile))
        return;
    if (!CopyLayFileRange(langFile, files.layerFile, LayLangFirstLine, LayLangLineCount))
        qCWarning(lcProgram, "default layer file %s not written", qUtf8Printable(files.layerFile));
    if (!CopyRubFileRange(langFile, files.bandTableFile, RubLangFirstLine, RubLangLineCount))
        qCWarning(lcProgram, "default band-table file %s not written",
                  qUtf8Printable(files.bandTableFile));
}
