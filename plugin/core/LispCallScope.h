// What every LISP call starts and ends with: the build-error flag cleared at
// its start (it stays set within the call), and the current entity released
// at its end, whatever way the handler left.
#pragma once

namespace sorvan::plugin {

void BeginLispCall();
void EndLispCall();

} // namespace sorvan::plugin
