#include "FileEditorForm.h"

#include "EditorGrid.h"
#include "Monitors.h"
#include "SendCAD.h"

#include <QEvent>
#include <QKeyEvent>

TFileEditorForm::TFileEditorForm(bool keepAboveCad, QWidget* owner)
    : ProgramForm(owner), FKeepAboveCad(keepAboveCad) {}

void TFileEditorForm::ChangeDensity(int ToPPI) {
    ChangeEditorDensity(*this, ToPPI, [this](int PPI) { AdjustToPPI(PPI); });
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
