#pragma once

#include <QString>

#include <functional>

// The engine's numbered messages (the display list out of memory and the
// like). The program connects the hook to its numbered message dialog; without
// a hook the number and the text are logged as a warning.

// The preview's display list ran out of memory.
inline constexpr int MsgNrPreviewOutOfMemory = 113;

using TEngineMessageHook = std::function<void(int Nr, const QString& AdTxt)>;

// Replaces the hook; an empty one restores the logging.
void SetEngineMessageHook(TEngineMessageHook Hook);
// Shows message Nr with the added text through the hook.
void ShowEngineErrNr(int Nr, const QString& AdTxt);
