#pragma once

#include <array>

class FormBuilder;
class QMenu;
class TCfgBandGridPanel;

// The menu both band grids share ("PopupMenuGrid"): find, find next and
// replace, cut, copy, paste, delete and select all, on the grid entered last
// or whose menu was opened. A cut, paste or delete (by the menu or by Ctrl+X,
// Ctrl+V) ends in that grid's BandsChanged.
QMenu* MakeBandGridMenu(const FormBuilder& make, const std::array<TCfgBandGridPanel*, 2>& panels);
