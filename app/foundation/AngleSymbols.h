#pragma once

#include <QChar>

// The symbols of degree, minute and second in sexagesimal angle texts.
inline constexpr QChar DegreeChar{u'\u00B0'};
inline constexpr QChar MinuteChar{u'\''};
inline constexpr QChar SecondChar{u'"'};
