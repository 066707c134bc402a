#include "FileEditorForm.h"

#include "ApplicationTitle.h"
#include "EditorGrid.h"
#include "Monitors.h"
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
    if (event->type() == QEvent::WindowActivate) {
        AdjustToPPI(pixelsPerInch());
        FDisplayFreeze.reset();
        if (FKeepAboveCad)
            KeepAboveCadWindow();
        // After the events queued by now; the form is drawn before the box.
        for (std::function<void()>& show : std::exchange(FShowWhenDrawn, {}))
            QMetaObject::invokeMethod(
                this,
                [this, show = std::move(show)] {
                    repaint();
                    show();
                },
                Qt::QueuedConnection);
    }
    if (event->type() == QEvent::ScreenChangeInternal)
        ChangeDensity(MonitorOfWidget(this).pixelsPerInch);
    return ProgramForm::event(event);
}

void TFileEditorForm::ShowWhenDrawn(std::function<void()> show) {
    FShowWhenDrawn.push_back(std::move(show));
}

void TFileEditorForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        ShowHelp();
        return;
    }
    ProgramForm::keyPressEvent(event);
}
