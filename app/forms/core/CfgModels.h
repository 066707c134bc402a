#pragma once

#include <PrnPaper.h>

#include <QString>
#include <QStringList>

#include <span>

class TCfgDefinitionBackups;
class TProfCfgFile;
struct TCfgPlanseRec;

// Configuration models of the options form without its widgets: a saved
// configuration file with copies of the definition files it names (band
// table, codes, layers, linetypes) as companions of the same base name.

// What the model menu does: save to or load from a model.
enum class TButtonType { btSave, btLoad, btNone };

// The model menu's items, in their order. A file name is taken in the model
// folder; "Fisier" asks for a file; "Valori implicite" loads the built-in
// defaults and is offered for loading only.
struct TCfgModelItem {
    const char* Name;
    const char* Caption;
    const char* FileName; // null for "Fisier" and "Valori implicite"
};
std::span<const TCfgModelItem> CfgModelItems();
// Whether the menu offers the item to the button: a model named by its file
// is loaded only when that file is in the model folder (saving makes it);
// "Valori implicite" only loads.
bool CfgModelItemOffered(const TCfgModelItem& item, TButtonType buttonType,
                         const QString& modelFolder);

// The companion of a model file for one of the extensions ".rtb", ".cod",
// ".lay", ".lin": the model's name with that extension.
inline constexpr const char* CfgModelCompanionExtensions[] = {".rtb", ".cod", ".lay", ".lin"};
QString CfgModelCompanion(const QString& modelFile, const char* extension);
// True when a loaded model may copy a companion onto target: the target has
// the companion's extension, lies inside the program's data folder and is no
// symbolic link. Whatever else stands there is written over only where it
// reads as a file.
bool CfgModelTargetAllowed(const QString& target, const char* extension, const QString& dataFolder);

// The warnings of the model operations, each naming files.
enum class TCfgModelWarning {
    CompanionsNotSaved,  // saved, but these companions could not be copied
    TargetsSkipped,      // named by the loaded model outside the data folder or of another kind
    CompanionsNotLoaded, // loaded, but these definition files could not be written
    DefaultsNotWritten,  // the default layer or band-table file could not be written
};
// The language line of the first warning; the others follow in their order,
// each with "..." for the files.
inline constexpr int LangLineCfgModelWarnings = 702;

// What the model operations show, ask and have the form do.
class TCfgModelPorts {
public:
    virtual ~TCfgModelPorts() = default;
    // The form's checks and collection (false: a check failed).
    virtual bool ReadControlsToCfg() = 0;
    // Every control from the configuration, the previews after them.
    virtual void LoadCfgToControls() = 0;
    // A Yes/No question by number: 6 yes, 7 no.
    virtual int Confirm(int nr, const QString& text) = 0;
    virtual void ShowErr(int nr, const QString& text) = 0;
    // A warning in words (a model that cannot be read).
    virtual void ShowWarning(const QString& text) = 0;
    // A warning that names files.
    virtual void ShowWarning(TCfgModelWarning warning, const QStringList& files) = 0;
    virtual void SetBusy(bool busy) = 0;
};

// The configuration the models work on, the program's data folder (relative
// names resolve against it, loads write only inside it), the form, and the
// backups that get every definition file a load or the default values are
// about to overwrite, so that Cancel puts it back (none: no backups).
struct TCfgModelContext {
    TProfCfgFile* Cfg = nullptr;
    QString DataFolder;
    TCfgModelPorts* Ports = nullptr;
    TCfgDefinitionBackups* Backups = nullptr;
};

// Saves the form's settings to fileName (after question 508 with the name
// when askOverwrite and the file exists) with the definition files as
// companions, or loads the
// model fileName into the form (error 100 when it does not exist). False when
// nothing was saved or loaded. A companion or definition file that stands
// but cannot be read is never written over: a load names each with the
// cause, a save counts it among the companions not copied.
bool SaveOrLoadModel(TButtonType buttonType, bool askOverwrite, const QString& fileName,
                     const TCfgModelContext& context);

// A sheet's values on the page, kept by "Valori implicite" answered No at 511.
struct TCfgSheetControls {
    TPrnPaper Paper; // the working page set-up
    QString BlocCartus;
    int PozInsCartus = 0;
    QString AtribNoPage;
    QString AtribScLung;
    QString AtribScCote;
    double DimXcart = 0;
    double DimYcart = 0;
};
// The default sheet with the printer, paper and title block of the page.
void KeepSheetFromControls(TCfgPlanseRec& sheet, const TCfgSheetControls& controls);

// Where "Valori implicite" writes the default layer and band-table files:
// the data folder, under the program's base name.
struct TCfgDefaultFiles {
    QString LangFile;      // the language file the defaults are copied from
    QString LayerFile;     // ".lay" in the data folder
    QString BandTableFile; // ".rtb" in the data folder
};
// Resets every setting to its default after question 510; keeps the sheets
// of the page unless 511 is answered Yes; writes the default layer and band
// table files again after 512 answered Yes, except one that stands but cannot
// be read, which is named with the cause and kept. False when 510 was not
// Yes.
bool LoadDefaultValues(const TCfgModelContext& context, const TCfgSheetControls sheets[2],
                       const TCfgDefaultFiles& files);
