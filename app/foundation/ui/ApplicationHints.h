#pragma once

// The application's hint timing, in milliseconds: the pause before a hint
// shows, the pause before the next hint shows while one is up, and how long a
// hint stays.
namespace ApplicationHints {

int HintPause();
void SetHintPause(int milliseconds);
int HintShortPause();
void SetHintShortPause(int milliseconds);
int HintHidePause();
void SetHintHidePause(int milliseconds);

// The values the program sets when it starts: 75 ms short pause, 16000 ms hide pause.
void SetStartupHintPauses();

} // namespace ApplicationHints
