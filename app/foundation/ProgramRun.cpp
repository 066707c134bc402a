/*
 * Holds the run's one shared record, built on the first call.
 */
#include "ProgramRun.h"

TProgramRun& ProgramRun() {
    static TProgramRun run;
    return run;
}
