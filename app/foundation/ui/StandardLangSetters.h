#pragma once

// Installs the language setters of the toolkit's widgets (LangObjectSetters):
// what a caption, a hint or both do to a form, a tab page, a menu or menu
// item, the button of an edit, a check box, a radio button, a tool or push
// button, a group box, a label, a combo box, a list, a spin box, an edit and a
// slider. A caption given to a check box or a radio button also widens it to
// the caption.
void InstallStandardLangSetters();
