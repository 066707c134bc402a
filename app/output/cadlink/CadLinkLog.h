#pragma once

#include <QLoggingCategory>

// What the CAD link could not send, and what it refused to send.
Q_DECLARE_LOGGING_CATEGORY(lcCadLink)
