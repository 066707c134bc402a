#pragma once

#include <QString>
#include <QStringList>

// Values of tagged texts such as "<result>OK</result>": the opening tag of a
// name is "<" name ">", the closing tag "</" name ">", compared
// case-sensitively.

// The text between the end of the first opening tag and the first closing
// tag, unchanged; empty when a tag is missing or the closing tag comes first.
QString GetTagValue(const QString& text, const QString& tag);
// The value of a tag over lines: the first line with the opening tag, joined
// with CR LF to the following lines up to the first that holds the closing
// tag. Empty when no line opens the tag or no line from there closes it.
QString GetTagValueFromList(const QStringList* lines, const QString& tag);
