#pragma once

#include "WindowTypes.h"

// The program's own published windows as the CAD link knows them: the ones it
// names as the sender of its messages and leaves out of its searches. The
// program sets each when it publishes the window and back to 0 when the
// window goes; 0 while there is none.

// The application's window, which lives as long as the program.
platform::WindowHandle ApplicationWindow();
void SetApplicationWindow(platform::WindowHandle window);

// The window of the application's main form.
platform::WindowHandle MainFormWindow();
void SetMainFormWindow(platform::WindowHandle window);

// The main form's window, or the application window when there is no main form.
platform::WindowHandle MainFormOrApplicationWindow();
