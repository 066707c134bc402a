/*
 * Turns the start-up's texts into the finished view of the first-run message: language lines with
 * their English fallback, joined paths and the height for the parts shown.
 */
#include "MsgIniRules.h"

#include <StartupFormTexts.h>

#include <QFileInfo>

namespace {

// Design texts of language lines 97 to 100.
const QString DesignTexts[4] = {
    QStringLiteral("Getting started"),
    QStringLiteral("To use the program, load the following LISP file in the CAD program with "
                   "the APPLOAD command:"),
    QStringLiteral("Examples were installed in the following folder:"),
    QStringLiteral("Open folder"),
};

// An empty folder gives the bare name, since a "/" before it would make the path start at the
// root.
QString JoinedPath(const QString& folder, const QString& name) {
    if (folder.isEmpty() || folder.endsWith(u'/'))
        return folder + name;
    return folder + u'/' + name;
}

} // namespace

TMsgIniView MsgIniView(const TFormMsgIniTexts& Texts, bool ShowInstallPart) {
    QString lines[4];
    for (int i = 0; i < 4; ++i) {
        // value() gives an empty text for a missing entry, so a list shorter than four falls back
        // to the design texts too.
        const QString text = Texts.texts.value(i);
        lines[i] = text.isEmpty() ? DesignTexts[i] : text;
    }
    TMsgIniView view;
    view.Caption =
        Texts.caption.isEmpty() ? lines[0] : Texts.caption + QStringLiteral(" - ") + lines[0];
    view.InfoLoad = lines[1];
    view.InfoExamples = lines[2];
    view.OpenButton = lines[3];
    view.CloseButton = Texts.closeButton;
    view.LispFile = JoinedPath(Texts.programFolder, Texts.lispFileName);
    view.ExamplesFolder = JoinedPath(Texts.programFolder, Texts.examplesFolder);
    view.ShowInstallPart = ShowInstallPart;
    // Without the installation part 301 - 153 = 148 remain.
    view.ClientHeight =
        ShowInstallPart ? MsgIniDesignHeight : MsgIniDesignHeight - MsgIniInstallPartHeight;
    return view;
}

bool MsgIniFolderExists(const QString& folder) {
    // A plain file of that name does not count, but a symbolic link to a folder does.
    return !folder.isEmpty() && QFileInfo(folder).isDir();
}
