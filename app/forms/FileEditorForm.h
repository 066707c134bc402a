#pragma once

#include "FormDisplay.h"
#include "ProgramForm.h"
#include "ProjectFileRead.h"

#include <core/EditedFile.h>

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QEvent;
class QKeyEvent;

// What the file editors share as forms: each showing and activation lays the
// form out for its density (and an activation, for an editor of the
// application, keeps the CAD main window just below it), the first one ends
// the display freeze held since the form was made; a move to a monitor of
// another density rescales the form; F1 opens the editor's help topic.
class TFileEditorForm : public ProgramForm {
public:
    // keepAboveCad: activation keeps the CAD main window just below the form.
    explicit TFileEditorForm(bool keepAboveCad, QWidget* owner = nullptr);

    // Moves the form to another pixel density (its monitor's, when it moves).
    void ChangeDensity(int ToPPI);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    // Sizes, fonts, images and colours for a pixel density.
    virtual void AdjustToPPI(int PPI) = 0;
    // Opens the editor's help topic.
    virtual void ShowHelp() = 0;

    // The title: the program's name, " - ", the editor's name and the file's
    // name without its folder in brackets; it is also the application's title while that is the
    // program's name.
    void SetEditorTitle(const QString& EditorName, const QString& FileName);

    // Shows a message about the file over the form once the form is shown
    // and drawn: after its first paint, activated or not. A message box shown
    // before would stand over a window not yet drawn.
    void ShowWhenDrawn(std::function<void()> show);

    // Reads the editor's file. One that cannot be read the form names with
    // the cause once drawn, and its Save refuses to write over it; of one
    // read only in part the form tells once drawn.
    TProjectFileLines ReadEditedFile(const QString& FileName);
    // True when Save must not write: the file could not be read (told
    // again), or the user answered No to a question of
    // TEditedFile::SaveQuestions (a file changed since it was read, or read
    // only in part).
    bool SaveRefused();

    // Held from the form's making until it is first shown or activated.
    std::optional<TFormDisplayFreeze> FDisplayFreeze;

private:
    // Lays the form out for its density and ends the display freeze.
    void EndDisplayFreeze();

    bool FKeepAboveCad;
    TEditedFile FEditedFile;
    // Why the file is kept as it is; empty when it was read.
    QString FUnreadKept;
    std::vector<std::function<void()>> FShowWhenDrawn;
};
