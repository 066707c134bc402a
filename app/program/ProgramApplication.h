#pragma once

#include <QApplication>

// The program's application object: an exception that leaves an event
// handler (a form's slot) is shown and the event loop goes on.
class ProgramApplication : public QApplication {
public:
    ProgramApplication(int& argc, char** argv) : QApplication(argc, argv) {}

    bool notify(QObject* receiver, QEvent* event) override;
};

// Runs without a person in front of a screen: no display, or the offscreen
// and minimal platforms.
bool RunsWithoutDisplay();
// Before the application object exists: the offscreen platform when the mode
// runs without a display or none is available (unless a platform is set).
void ChooseDisplayPlatform(bool modeRunsWithoutDisplay);
// After the application object exists: on a display, the message boxes and
// monitors for the code without a screen; without one, every modal dialog
// is rejected at once and messages go to the log.
void InstallDisplayServices();
