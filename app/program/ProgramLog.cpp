/*
 * Defines the logging category that filter rules address as sorvan.program.
 */
#include "ProgramLog.h"

Q_LOGGING_CATEGORY(lcProgram, "sorvan.program")
