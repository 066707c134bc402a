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
#include <update/UpdatePaths.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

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

// A text of the program's own from the default language file, which only
// the program's own texts are read from here (none a folder's owner chose),
// or else `english`.
QString DefaultLanguageText(const TProgramFiles& files, int line, const QString& english) {
    TLangFile lang(ProgLangFileLines);
    QString text;
    if (lang.LoadLangFromFile(files.defaultLangFile))
        text = lang.GetLangCapt(line);
    return text.isEmpty() ? english : text;
}

QString ShownFolder(const TProgramFiles& files) {
    return QDir::toNativeSeparators(QDir::cleanPath(files.programFolder));
}

// That the program folder is another user's, whom the set-up is left to.
QString OtherUsersFolderText(const TProgramFiles& files, uid_t owner) {
    const QString text = DefaultLanguageText(
        files, LangLineSetUpInOtherUsersFolder,
        QStringLiteral("The program folder „...” belongs to the user „...”: the set-up "
                       "changed nothing in it, as only the folder's owner writes there. "
                       "Run the set-up as that user."));
    return FillPlaceholder(FillPlaceholder(text, ShownFolder(files)),
                           QString::fromLocal8Bit(platform::userName(owner)));
}

// That other users may change the program folder or a link on its way.
QString FolderOpenToOthersText(const TProgramFiles& files) {
    return FillPlaceholder(
        DefaultLanguageText(
            files, LangLineSetUpInFolderOpenToOthers,
            QStringLiteral("Other users may change the program folder „...” or a link on the way "
                           "to it: the set-up changed nothing, as any file it wrote there could "
                           "be one of theirs. Let only your own user write to that folder, then "
                           "run the set-up again.")),
        ShownFolder(files));
}

// The program folder, opened once through no link another user may have
// placed (OpenProgramFolder); none, with the refusal shown, where such a
// link stands on its way. Throws where it cannot be opened at all.
std::optional<platform::Descriptor> OpenedProgramFolder(const TProgramFiles& files) {
    platform::Descriptor folder = OpenProgramFolder(files.programFolder);
    if (folder.valid())
        return folder;
    const int error = errno;
    // Refused for a link where following every link would reach a folder:
    // the cause is the link, not the folder's permissions.
    if (error == EACCES &&
        platform::Descriptor(
            ::open(platform::toPath(files.programFolder).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC))
            .valid()) {
        CurrentMessageSink().showError(FolderOpenToOthersText(files), true, false);
        return std::nullopt;
    }
    throw std::runtime_error(ProgramFolderNotOpenedText(files.programFolder, error).toStdString());
}

// The files the set-up reads and writes, named through the folder's
// descriptor, whatever the folder's path leads to meanwhile.
TProgramFiles FilesInOpenFolder(const TProgramFiles& files, int folder) {
    const auto inFolder = [folder](const QString& file) {
        return QFile::decodeName(
            platform::pathInOpenFolder(folder,
                                       QFile::encodeName(QFileInfo(file).fileName()).toStdString())
                .c_str());
    };
    TProgramFiles opened = files;
    opened.programFolder = QFile::decodeName(platform::pathInOpenFolder(folder, ".").c_str());
    opened.settingsFile = inFolder(files.settingsFile);
    opened.lispFile = inFolder(files.lispFile);
    opened.layerFile = inFolder(files.layerFile);
    opened.bandTableFile = inFolder(files.bandTableFile);
    opened.defaultLangFile = inFolder(files.defaultLangFile);
    return opened;
}

std::function<void(const QString&)>& JudgedHook() {
    static std::function<void(const QString&)> hook;
    return hook;
}

} // namespace

void SetEnvironmentSetupJudgedHook(std::function<void(const QString& folder)> hook) {
    JudgedHook() = std::move(hook);
}

bool RunEnvironmentSetup(const TProgramFiles& asked, const SystemPathAdder& addToSystemPath) {
    const std::optional<platform::Descriptor> folder = OpenedProgramFolder(asked);
    if (!folder)
        return false;
    const std::optional<platform::FolderOwner> owner = platform::ownerOfFolder(folder->get());
    if (!owner || !owner->caller) {
        CurrentMessageSink().showError(OtherUsersFolderText(asked, owner ? owner->user : 0), true,
                                       false);
        return false;
    }
    if (platform::folderWriters(folder->get()).othersMayWrite) {
        CurrentMessageSink().showError(FolderOpenToOthersText(asked), true, false);
        return false;
    }
    if (JudgedHook())
        JudgedHook()(asked.programFolder);
    const TProgramFiles files = FilesInOpenFolder(asked, folder->get());
    if (addToSystemPath && !addToSystemPath(folder->get()))
        qCInfo(lcProgram, "the system search path was left as it is");
    try {
        WriteLspSetqVar(asked.exeFile, QStringLiteral("PEXE"), files.lispFile);
    } catch (const LspFileError&) {
        // Named as asked, not through the descriptor.
        throw LspFileError(asked.lispFile);
    }
    const QString langFile = ChosenLanguageFileName(files);
    if (langFile.isEmpty() || !QFileInfo::exists(langFile))
        return true;
    if (!CopyLayFileRange(langFile, files.layerFile, LayLangFirstLine, LayLangLineCount))
        qCWarning(lcProgram, "default layer file %s not written", qUtf8Printable(asked.layerFile));
    if (!CopyRubFileRange(langFile, files.bandTableFile, RubLangFirstLine, RubLangLineCount))
        qCWarning(lcProgram, "default band-table file %s not written",
                  qUtf8Printable(asked.bandTableFile));
    return true;
}
