#pragma once

// Connects the code without a screen to the screen: its messages and
// questions go to the program's message boxes, and its screen density is the
// primary monitor's. The program calls it once its application object exists.
void InstallOnScreenServices();
