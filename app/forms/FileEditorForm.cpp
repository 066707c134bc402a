#include "FileEditorForm.h"

#include "ApplicationTitle.h"
#include "EditorGrid.h"
#include "Monitors.h"
#include "SendCAD.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QKeyEvent>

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
    if (event->type() == QEvent::WindowActivate) {
        AdjustToPPI(pixelsPerInch());
        FDisplayFreeze.reset();
        if (FKeepAboveCad)
            KeepAboveCadWindow();
    }
    if (event->type() == QEvent::ScreenChangeInternal)
        ChangeDensity(MonitorOfWidget(this).pixelsPerInch);
    return ProgramForm::event(event);
}

void TFileEditorForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        ShowHelp();
        return;
    }
    ProgramForm::keyPressEvent(event);
}
