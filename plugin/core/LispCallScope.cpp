/*
 * Brackets a LISP call with a reset of state shared between calls.
 */
#include "LispCallScope.h"

#include "EntityAccess.h"
#include "EntityBuilders.h"

namespace sorvan::plugin {

void BeginLispCall() {
    SetBuildError(0);
}

void EndLispCall() {
    ReleaseCurrentEntity();
}

} // namespace sorvan::plugin
