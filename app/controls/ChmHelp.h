#pragma once

#include <QString>

// Help topics. A help file "NAME.chm" stands for the folder "NAME" of HTML
// pages beside it: the topic is the page NAME/Topic + Extension, opened with
// the desktop's document opener when it exists; otherwise nothing happens.
void ShowChmTopic(const QString& HelpFile, const QString& Topic, const QString& Extension);
// The same, at the anchor when one is given.
void ShowChmTopicAnchor(const QString& HelpFile, const QString& Topic, const QString& Extension,
                        const QString& Anchor);
