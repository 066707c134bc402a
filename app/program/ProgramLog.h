#pragma once

#include <QLoggingCategory>

// The start-up's log lines.
Q_DECLARE_LOGGING_CATEGORY(lcProgram)
