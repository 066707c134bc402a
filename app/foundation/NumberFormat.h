#pragma once

#include <QChar>

// The program-wide number format: the decimal separator and the thousands
// separator that every real-to-text conversion of the program writes. It is
// the program's own setting, independent of the C and Qt locales. The program
// sets "." and no thousands separator before it reads or writes numbers in
// files; parsing never consults these settings.
//
// The settings may be read and changed from any thread; a change affects every
// conversion that follows it.
namespace NumberFormat {

QChar decimalSeparator();
// A null QChar means "no thousands separator".
QChar thousandSeparator();

void setSeparators(QChar decimal, QChar thousands);

} // namespace NumberFormat
