#pragma once

class QWidget;

// The printer set-up dialog: the printer, its paper and the orientation,
// starting from the current printer's; OK makes them the current printer's
// settings. Without printers it offers "None" and changes nothing. A printer
// whose driver does not tell its papers is offered with an empty, disabled
// paper list and the orientation it started with, and a note says why; OK
// chooses it all the same. False when the user cancelled or nothing could be
// chosen.
bool ExecutePrinterSetupDialog(QWidget* parent);
