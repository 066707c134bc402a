#pragma once

#include "ProgramServices.h"

// The application window on the user's window system: the message queue of
// the main thread (which the program's forms share, MessageQueue::current()),
// an invisible window named after the program, delivered through the Qt
// event loop, and registered as the CAD link's application window. None,
// with a log line, when it cannot be published.
std::unique_ptr<PublishedWindow> PublishApplicationWindow();
