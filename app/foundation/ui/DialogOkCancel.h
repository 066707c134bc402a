#pragma once

class QDialog;
class QDialogButtonBox;

// The OK and Cancel buttons of a small dialog of the program's own, with the
// language file's captions and the object names "OK" and "Cancel"; OK
// accepts the dialog, Cancel rejects it. The caller places the box.
QDialogButtonBox* MakeOkCancelButtons(QDialog& dialog);
