#include "FileEditorForm.h"

#include "ApplicationTitle.h"
#include "EditorGrid.h"
#include "Monitors.h"
#include "MsgDlg.h"
#include "ProjectFileRead.h"
#include "SendCAD.h"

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
    AdjustToPPI(pixelsPerInch());
    FDisplayFreeze.reset();
}

void TFileEditorForm::ShowWhenDrawn(std::function<void()> show) {
    FShowWhenDrawn.push_back(std::move(show));
}

void TFileEditorForm::KeepUnreadFile(const QString& FileName, const FileReadResult& Read) {
    FUnreadKept = UnreadFileKeptMessage(FileName, Read.cause);
    ShowWhenDrawn([this] { ShowMsgWarningOver(FUnreadKept, this); });
}

bool TFileEditorForm::SaveRefused() {
    if (FUnreadKept.isEmpty())
        return false;
    ShowMsgWarningOver(FUnreadKept, this);
    return true;
}

void TFileEditorForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        ShowHelp();
        return;
    }
    ProgramForm::keyPressEvent(event);
}
