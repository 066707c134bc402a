/*
 * Handles the events the file editors share and holds back messages about the edited file until
 * the form has painted. ReadEditedFile does the reading and, for an unreadable file, keeps the
 * message in FUnreadKept; SaveRefused looks at that text later, so a derived editor reads its file
 * before it asks whether it may save. Waiting messages sit in FShowWhenDrawn, which event()
 * empties after a paint and posts to the event loop.
 */
#include "FileEditorForm.h"

#include "ApplicationTitle.h"
#include "EditorGrid.h"
#include "FctStrMessages.h"
#include "MessageSink.h"
#include "Monitors.h"
#include "MsgDlg.h"
#include "ProjectFileRead.h"
#include "SendCAD.h"
#include "UnreadFileTexts.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMetaObject>

#include <utility>

TFileEditorForm::TFileEditorForm(bool keepAboveCad, QWidget* owner)
    : ProgramForm(owner), FKeepAboveCad(keepAboveCad) {}

void TFileEditorForm::ChangeDensity(int ToPPI) {
    ChangeEditorDensity(*this, ToPPI, [this](int PPI) { AdjustToPPI(PPI); });
}

void TFileEditorForm::SetEditorTitle(const QString& EditorName, const QString& FileName) {
    setWindowTitle(QCoreApplication::applicationName() + QStringLiteral(" - ") + EditorName +
                   QStringLiteral(" [") + QFileInfo(FileName).fileName() + u']');
    // After one call the title reads like "Name - Editor [a.txt]" and no longer equals the
    // program's name, so a second call changes the window's title and leaves the application's
    // alone.
    if (ApplicationTitle() == QCoreApplication::applicationName())
        SetApplicationTitle(windowTitle());
}

bool TFileEditorForm::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::Show:
        // Built by now: the editor draws itself when shown, whether or not
        // the window manager activates it.
        EndDisplayFreeze();
        break;
    case QEvent::WindowActivate:
        EndDisplayFreeze();
        if (FKeepAboveCad)
            KeepAboveCadWindow();
        break;
    case QEvent::ScreenChangeInternal:
        ChangeDensity(MonitorOfWidget(this).pixelsPerInch);
        break;
    default:
        break;
    }
    const bool handled = ProgramForm::event(event);
    // After the first paint, once the events queued by now ran: the box
    // stands over a drawn editor.
    if (event->type() == QEvent::Paint && !FShowWhenDrawn.empty())
        for (std::function<void()>& show : std::exchange(FShowWhenDrawn, {}))
            QMetaObject::invokeMethod(this, std::move(show), Qt::QueuedConnection);
    return handled;
}

void TFileEditorForm::EndDisplayFreeze() {
    // Layout comes before the release, so what appears already has the sizes for its density. On
    // later calls the freeze is gone and reset() does nothing; the layout is simply repeated.
    AdjustToPPI(pixelsPerInch());
    FDisplayFreeze.reset();
}

void TFileEditorForm::ShowWhenDrawn(std::function<void()> show) {
    FShowWhenDrawn.push_back(std::move(show));
}

TProjectFileLines TFileEditorForm::ReadEditedFile(const QString& FileName) {
    TProjectFileLines read = FEditedFile.Read(FileName);
    if (FEditedFile.Unreadable()) {
        FUnreadKept = UnreadFileKeptMessage(FileName, read.result.cause);
        ShowWhenDrawn([this] { ShowMsgWarningOver(FUnreadKept, this); });
    } else if (FEditedFile.ReadInPart()) {
        ShowWhenDrawn([this, FileName] {
            ShowMsgWarningOver(FillPlaceholder(FisUtilMsg::ReadInPart, FileName), this);
        });
    }
    return read;
}

bool TFileEditorForm::SaveRefused() {
    if (!FUnreadKept.isEmpty()) {
        ShowMsgWarningOver(FUnreadKept, this);
        return true;
    }
    // The questions are put in turn: the first answer other than Yes refuses the save and ends the
    // asking. With no questions the save goes ahead.
    for (const QString& question : FEditedFile.SaveQuestions())
        if (ShowMsgConfirm(question, true, false, false, false) != MsgResultYes)
            return true;
    return false;
}

void TFileEditorForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        ShowHelp();
        return;
    }
    ProgramForm::keyPressEvent(event);
}
