#pragma once

#include "Monitors.h"
#include "ProgramForm.h"
#include "ScreenRect.h"

// Monitors and rectangles.
MonitorInfo GetMonitorOfRect(const ScreenRect& rect);
MonitorInfo GetMonitorOfPoint(QPoint point);

void SetFormBounds(ProgramForm* form, const ScreenRect& rect);
// The form's window state and, when its window exists, its normal (restored)
// bounds; the rectangle is left alone otherwise.
void GetFormNormalBounds(const ProgramForm* form, TWindowState& state, ScreenRect& rect);

// The rectangle moved so that its centre is the centre of the control's
// bounds on the screen; unchanged for no control.
ScreenRect CenterRectOnControl(const ScreenRect& rect, const QWidget* control);
ScreenRect CenterRectOnMainForm(const ScreenRect& rect);
// The rectangle cut to the work area's size and centred in it (the screen's
// work area for no monitor).
ScreenRect CenterRectInWorkArea(const MonitorInfo* monitor, const ScreenRect& rect);
ScreenRect CenterRectOnMonitor(const ScreenRect& rect);
// The rectangle centred as the form's position asks, cut to the work area
// where it is larger and shifted into it.
ScreenRect FitRectInWorkArea(const ProgramForm* form, ScreenRect rect, const ScreenRect& workArea);
ScreenRect FitFormInWorkArea(const ProgramForm* form, const ScreenRect& workArea);
// The density of the monitor under the start point, else the screen's.
int GetStartMonitorPPI();

// Placement.
void PlaceFormOnMonitor(ProgramForm* form, const MonitorInfo& monitor, TWindowState state,
                        ScreenRect rect);
void RestoreFormBounds(ProgramForm* form, TWindowState state, ScreenRect rect);
void RestoreFormBoundsNormal(ProgramForm* form, const ScreenRect& rect);
// Minimised becomes normal; the form takes the state; a maximised form brings
// the application to the front.
void RestoreFormWindowState(ProgramForm* form, TWindowState& state);
void KeepFormInWorkArea(ProgramForm* form);
void CenterFormAtPoint(ProgramForm* form, QPoint point);
void CenterBoundsOnOwner(ProgramForm* form, ScreenRect rect);
void CenterFormAtStartPoint(ProgramForm* form);
// The design rectangle; with nothing saved (zero width and height) its size is
// rescaled from the screen's density to the main form's.
ScreenRect DefaultFormBoundsPPI(const ScreenRect& saved, const ScreenRect& design);
// A design size at the form's density.
int ScaleByFormPPI(const ProgramForm* form, int size);
// Sets the screen's menu, message and hint fonts to the density and point
// sizes without running their change notifications.
void SetScreenFontsPPI(int pixelsPerInch, int menuSize, int messageSize, int hintSize);
