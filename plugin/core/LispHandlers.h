// Handlers of the plug-in's LISP functions, by family. A function whose
// handler is not built yet answers nil.
#pragma once

namespace sorvan::plugin {

int notBuiltYet();

// Main-program link.
int qvse();
int qvec();

// Text functions.
int qvrt();
int qvch();

// Menu lists and the menu package.
int qvlm();
int qvla();
int qvlb();
int qvcm();

} // namespace sorvan::plugin
