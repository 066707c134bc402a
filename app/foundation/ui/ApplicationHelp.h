#pragma once

#include <QString>

#include <functional>

// Shows a help topic: the help context number within a help file (the
// application's own help file when the name is empty). The program installs
// the handler that opens its help; without one nothing is shown.
using HelpContextHandler = std::function<void(int helpContext, const QString& helpFile)>;
void SetHelpContextHandler(HelpContextHandler handler);
void ApplicationHelpContext(int helpContext, const QString& helpFile);
