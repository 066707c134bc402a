#pragma once

#include <QString>

// File and path utilities.

// Every backslash written twice, as a path inside a LISP string needs it.
QString DoubleBackslashes(const QString& path);
