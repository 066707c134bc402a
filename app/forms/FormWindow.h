#pragma once

#include <Window.h>

#include <functional>
#include <memory>
#include <string_view>

class QDialog;
class QWidget;

// Publishes a form's window for the other processes under its class name,
// with the handler of the messages sent to it, and makes it the main form's
// window. Null when no window can be published (no message queue on this
// thread, or the window system refuses it): the form then runs unseen by them.
std::unique_ptr<platform::Window> PublishFormWindow(const QWidget& form,
                                                    std::u16string_view className,
                                                    platform::MessageHandler handler = {});

// Tells the CAD main window that the program's main form is there.
void AnnounceFormToCad();

// Shows a mode's form inside the work area of its screen and ends the program's event loop once it
// closes, after onClosed (given the dialog's result) when there is one.
void ShowModeForm(QDialog& form, std::function<void(int)> onClosed = {});
