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

// Files, texts and the message box.
int qvfr();
int qvfd();
int qvfc();
int qvgl();
int qvwl();
int qvlr();
int qvow();
int qvcw();
int qvlw();
int qvmc();

// Progress meter, zoom and extended-data text.
int qvip();
int qvcp();
int qvsp();
int qvzp();
int qvze();
int qvsz();

// Selection sets and survey points.
int qvfe();
int qvad();
int qvee();
int qvke();
int qvif();
int qvdf();
int qvdp();

// Alignment queries and the current alignment.
int qvpr();
int qvto();
int qvtp();
int qvvp();
int qvpi();
int qvfi();
int qvfx();
int qvfp();

// The exchange file, the survey export file and the point file.
int qvwp();
int qvwc();
int qvwm();

// Terrain surface.
int qvlf();
int qvvm();
int qvpe();
int qvgp();

} // namespace sorvan::plugin
