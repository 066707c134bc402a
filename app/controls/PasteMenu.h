#pragma once

#include <functional>

class QMenu;

// Points the toolkit's paste entry of an edit's standard context menu to
// Paste instead of the toolkit's own paste.
void ReroutePasteAction(QMenu& Menu, const std::function<void()>& Paste);
