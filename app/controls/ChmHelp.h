#pragma once

#include <QString>

// Help topics. A help file "NAME.chm" stands for the folder "NAME" of HTML
// pages beside it: the topic is the page NAME/Topic + Extension, opened with
// the desktop's document opener. Without such a page (no help pages ship
// with the program) one short message says that help is not available.
void ShowChmTopic(const QString& HelpFile, const QString& Topic, const QString& Extension);
// The same, at the anchor when one is given.
void ShowChmTopicAnchor(const QString& HelpFile, const QString& Topic, const QString& Extension,
                        const QString& Anchor);

// The language line that says help is not available, and its text (English
// when the language file lacks it).
inline constexpr int LangLineHelpNotAvailable = 693;
QString HelpNotAvailableText();
