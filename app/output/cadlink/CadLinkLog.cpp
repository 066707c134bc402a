/*
 * Defines the logging category that the CAD link's messages are filtered by.
 */
#include "CadLinkLog.h"

Q_LOGGING_CATEGORY(lcCadLink, "sorvan.cadlink")
