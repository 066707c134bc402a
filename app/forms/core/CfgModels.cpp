/*
 * Saves, loads and resets the configuration together with the definition files it names.
 * SaveOrLoadModel dispatches to SaveModel, which collects the controls and writes the
 * configuration before copying the companions out, or to LoadModel, which reads into a separate
 * object first and then copies the companions in. LoadDefaultValues resets the same configuration
 * and can rewrite the layer and band-table files. Loads and defaults check that a standing file
 * can be read, then back it up, then overwrite it. Failed companion copies are gathered into
 * warnings and do not make the operation fail, and the controls are refreshed once at the end.
 */
#include "CfgModels.h"

#include "CfgDefinitionBackups.h"
#include "CfgProfFields.h"
#include "CfgProfRules.h"

#include <FctStrEdit.h>
#include <FisLay.h>
#include <FisRtb.h>
#include <ProfCfgFile.h>
#include <ProjectFileRead.h>
#include <SafeSaveFile.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>
#include <optional>
#include <string_view>

namespace {

constexpr std::array<TCfgModelItem, 7> Items{{
    {"MN_Model1", "Model Drumuri", "ModelRoads.cfg"},
    {"MN_Model2", "Model Linii Electrice Aeriene", "ModelHVL.cfg"},
    {"MN_Model3", "Model Ape", "ModelWaters.cfg"},
    {"MN_Model4", "Model Canalizari", "ModelSewages.cfg"},
    {"MN_Model5", "Fisier", nullptr},
    {"MN_Model6", "Model Implicit", "ModelDefault.cfg"},
    {"MN_Default7", "Valori implicite", nullptr},
}};

// Definition files are small; a larger file is no definition file.
constexpr qint64 MaxDefinitionFileBytes = 64 * 1024 * 1024;

// Copies source over target through a temporary file; false when source
// cannot be read or target not written.
bool CopyOver(const QString& source, const QString& target) {
    QFile file(source);
    // The size is checked before the read because the whole file is held in memory.
    if (!QFileInfo(source).isFile() || QFileInfo(source).size() > MaxDefinitionFileBytes ||
        !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    // What a failed read gave is no content to copy.
    if (file.error() != QFileDevice::NoError)
        return false;
    return SaveFileContent(target, std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

// Why the file at the name cannot be read; none when nothing is there or it
// reads. A file that cannot be read is never written over.
std::optional<QString> UnreadCause(const QString& file) {
    const FileReadResult read = ReadProjectFileLines(file).result;
    // A missing file has another status than Unreadable, so it gives no cause and may be created.
    if (read.status != FileReadStatus::Unreadable)
        return std::nullopt;
    return read.cause;
}

// Remembers the definition file's bytes before the form overwrites it.
void BackUpBeforeOverwrite(const TCfgModelContext& context, const QString& file) {
    if (context.Backups)
        context.Backups->Remember(file);
}

QString FileNameOnly(const QString& file) {
    return QFileInfo(file).fileName();
}

QString CleanAbsolute(const QString& file) {
    // Two spellings of one path, such as "a/../b.lay" and "b.lay", must compare equal when the
    // callers look for a copy onto itself. Links are not resolved here.
    return QDir::cleanPath(QFileInfo(file).absoluteFilePath());
}

bool SaveModel(bool askOverwrite, const QString& fileName, const TCfgModelContext& context) {
    TCfgModelPorts& ports = *context.Ports;
    TProfCfgFile& cfg = *context.Cfg;
    // The controls are checked and collected before the overwrite question, so the user is not
    // asked about a save that a failed check would stop.
    if (!ports.ReadControlsToCfg())
        return false;
    if (askOverwrite && QFileInfo::exists(fileName) &&
        ports.Confirm(508, FileNameOnly(fileName)) != 6)
        return false;
    if (!cfg.WriteCfgToFile(fileName))
        return false;
    // The order has to match CfgModelCompanionExtensions, since both are read with the same index;
    // a swap would store the codes under the layer extension.
    const QString definitions[] = {cfg.CfgFile.DFrtb, cfg.CfgFile.DFcod, cfg.CfgFile.DFlay,
                                   cfg.CfgFile.DFlin};
    QStringList notCopied;
    for (std::size_t i = 0; i < std::size(definitions); ++i) {
        const QString source = ResolveInProgramFolder(context.DataFolder, definitions[i].trimmed());
        // A definition that is not named or not there simply leaves the model without that
        // companion, with no warning.
        if (source.isEmpty() || !QFileInfo(source).isFile())
            continue;
        const QString target = CfgModelCompanion(fileName, CfgModelCompanionExtensions[i]);
        // When the configuration already uses the companion itself there is nothing to copy.
        if (CleanAbsolute(source) == CleanAbsolute(target))
            continue;
        if (UnreadCause(target) || !CopyOver(source, target))
            notCopied << FileNameOnly(target);
    }
    if (!notCopied.isEmpty())
        ports.ShowWarning(TCfgModelWarning::CompanionsNotSaved, notCopied);
    return true;
}

bool LoadModel(const QString& fileName, const TCfgModelContext& context) {
    TCfgModelPorts& ports = *context.Ports;
    TProfCfgFile& cfg = *context.Cfg;
    // This check comes before the busy state is set, so this return needs no reset.
    if (!QFileInfo(fileName).isFile()) {
        ports.ShowErr(100, FileNameOnly(fileName));
        return false;
    }
    ports.SetBusy(true);
    // Read aside first: a file that cannot be read leaves the form as it was.
    TProfCfgFile loaded;
    loaded.SetCfgLoaded(false);
    const FileReadResult read = loaded.ReadCfg(fileName, true);
    if (!read.ok()) {
        // The busy state is ended before any warning is shown, here and at the end of the load.
        ports.SetBusy(false);
        ports.ShowWarning(UnreadFileKeptMessage(fileName, read.cause));
        return false;
    }
    // From here on the form's configuration is the loaded one, and the target names below come
    // from the model, not from the earlier settings.
    cfg.CopyFrom(loaded);
    const QString targets[] = {cfg.CfgFile.DFrtb, cfg.CfgFile.DFcod, cfg.CfgFile.DFlay,
                               cfg.CfgFile.DFlin};
    QStringList skipped;
    QStringList kept;
    QStringList notCopied;
    for (std::size_t i = 0; i < std::size(targets); ++i) {
        const char* extension = CfgModelCompanionExtensions[i];
        const QString source = CfgModelCompanion(fileName, extension);
        if (!QFileInfo(source).isFile())
            continue;
        const QString target = ResolveInProgramFolder(context.DataFolder, targets[i].trimmed());
        if (target.isEmpty() || CleanAbsolute(source) == CleanAbsolute(target))
            continue;
        // The target name comes from the model file, so it is checked before anything is written;
        // a refused target is reported by the name the model gives it.
        if (!CfgModelTargetAllowed(target, extension, context.DataFolder)) {
            skipped << targets[i];
            continue;
        }
        if (const std::optional<QString> cause = UnreadCause(target)) {
            kept << UnreadFileKeptMessage(target, *cause);
            continue;
        }
        // The backup must come right before the copy and after the checks: taken later it would
        // hold the new bytes, and a skipped target needs none.
        BackUpBeforeOverwrite(context, target);
        if (!CopyOver(source, target))
            notCopied << targets[i];
    }
    // The controls are filled only when the definition files are in place, so that whatever the
    // form reads from them then is the new content.
    ports.LoadCfgToControls();
    ports.SetBusy(false);
    if (!skipped.isEmpty())
        ports.ShowWarning(TCfgModelWarning::TargetsSkipped, skipped);
    if (!kept.isEmpty())
        ports.ShowWarning(kept.join(u'\n'));
    if (!notCopied.isEmpty())
        ports.ShowWarning(TCfgModelWarning::CompanionsNotLoaded, notCopied);
    return true;
}

} // namespace

std::span<const TCfgModelItem> CfgModelItems() {
    // The span views a constant array that lives as long as the program, so callers may keep it.
    return Items;
}

bool CfgModelItemOffered(const TCfgModelItem& item, TButtonType buttonType,
                         const QString& modelFolder) {
    const bool load = buttonType == TButtonType::btLoad;
    if (item.FileName)
        return !load ||
               QFileInfo(QDir(modelFolder).filePath(QLatin1String(item.FileName))).isFile();
    // The string_view makes this a comparison of the text; comparing two char pointers would
    // compare addresses. The other item without a file name is offered for both saving and
    // loading.
    const bool defaultValues = item.Name == std::string_view("MN_Default7");
    return load || !defaultValues;
}

QString CfgModelCompanion(const QString& modelFile, const char* extension) {
    const QFileInfo info(modelFile);
    // Only the last extension is replaced: "a.b.cfg" with ".rtb" gives "a.b.rtb" in the same
    // folder.
    const QString base = info.completeBaseName();
    const QString folder = info.path();
    return QDir(folder).filePath(base + QLatin1String(extension));
}

bool CfgModelTargetAllowed(const QString& target, const char* extension,
                           const QString& dataFolder) {
    // The suffix comes without its dot, so the dot of the extension is skipped; the extension must
    // therefore begin with one.
    if (QFileInfo(target).suffix().compare(QLatin1String(extension + 1), Qt::CaseInsensitive) != 0)
        return false;
    // The folders as the file system resolves them, so that a link cannot
    // lead out of the data folder.
    const QString folder = QFileInfo(dataFolder).canonicalFilePath();
    // The target itself may not exist yet, so its folder is resolved instead. That folder must
    // exist, as a missing one gives an empty path and is refused.
    const QString targetFolder = QFileInfo(QFileInfo(target).absolutePath()).canonicalFilePath();
    if (folder.isEmpty() || targetFolder.isEmpty())
        return false;
    // The added '/' keeps a sibling out: for /srv/data the folder /srv/data2 begins with the same
    // text but not with "/srv/data/".
    if (targetFolder != folder && !targetFolder.startsWith(folder + u'/'))
        return false;
    // An existing target must not be a link to elsewhere; what else stands
    // there is written over only where it reads as a file.
    return !QFileInfo(target).isSymLink();
}

bool SaveOrLoadModel(TButtonType buttonType, bool askOverwrite, const QString& fileName,
                     const TCfgModelContext& context) {
    switch (buttonType) {
    case TButtonType::btSave:
        return SaveModel(askOverwrite, fileName, context);
    case TButtonType::btLoad:
        return LoadModel(fileName, context);
    case TButtonType::btNone:
        break;
    }
    return false;
}

void KeepSheetFromControls(TCfgPlanseRec& sheet, const TCfgSheetControls& controls) {
    TPrnPaper& paper = sheet.PrnPaperPlansa;
    const TPrnPaper& form = controls.Paper;
    // The fields are copied one by one so that the paper fields not listed keep the values the
    // sheet already has.
    paper.PrinterName = form.PrinterName;
    paper.PaperName = form.PaperName;
    paper.Orientation = form.Orientation;
    paper.WpagInch = form.WpagInch;
    paper.HpagInch = form.HpagInch;
    paper.MgPrinStgInch = form.MgPrinStgInch;
    paper.MgPrinDreInch = form.MgPrinDreInch;
    paper.MgPrinSusInch = form.MgPrinSusInch;
    paper.MgPrinJosInch = form.MgPrinJosInch;
    // This one is a constant and does not follow the form.
    paper.CorAreaInch = 0.01965;
    sheet.BlocCartus = TrimSpaces(controls.BlocCartus);
    sheet.PozInsCartus = controls.PozInsCartus;
    sheet.AtribNoPage = FieldSafeText(controls.AtribNoPage);
    sheet.AtribScLung = controls.AtribScLung;
    sheet.AtribScCote = controls.AtribScCote;
    sheet.DimXcart = controls.DimXcart;
    sheet.DimYcart = controls.DimYcart;
}

bool LoadDefaultValues(const TCfgModelContext& context, const TCfgSheetControls sheets[2],
                       const TCfgDefaultFiles& files) {
    TCfgModelPorts& ports = *context.Ports;
    TProfCfgFile& cfg = *context.Cfg;
    if (ports.Confirm(510, QString()) != 6)
        return false;
    // The reset comes before the sheets are put back; the other way round it would wipe what the
    // page holds.
    cfg.InitValCfg();
    if (ports.Confirm(511, QString()) == 7) {
        // The first element is the sheet of CfgPlnPL and the second that of CfgPlnPT, so the
        // caller must fill the array in this order.
        KeepSheetFromControls(cfg.CfgPlnPL, sheets[0]);
        KeepSheetFromControls(cfg.CfgPlnPT, sheets[1]);
    }
    if (ports.Confirm(512, QString()) == 6) {
        QStringList kept;
        QStringList notWritten;
        using CopyRange = bool (*)(const QString&, const QString&, int, int);
        const auto writeDefault = [&](const QString& file, CopyRange copyRange, int first,
                                      int count) {
            if (const std::optional<QString> cause = UnreadCause(file)) {
                kept << UnreadFileKeptMessage(file, *cause);
                return;
            }
            BackUpBeforeOverwrite(context, file);
            // A copy that reports success still counts as failed when no file stands at the target
            // afterwards.
            if (!copyRange(files.LangFile, file, first, count) || !QFileInfo(file).isFile())
                notWritten << FileNameOnly(file);
        };
        writeDefault(files.LayerFile, CopyLayFileRange, LayLangFirstLine, LayLangLineCount);
        writeDefault(files.BandTableFile, CopyRubFileRange, RubLangFirstLine, RubLangLineCount);
        const QDir folder(context.DataFolder);
        // The names are set even when a file was kept or not written, so the configuration points
        // to these files either way. They are stored relative to the data folder: /srv/data/x.lay
        // becomes "x.lay".
        cfg.CfgFile.DFlay = folder.relativeFilePath(files.LayerFile);
        cfg.CfgFile.DFrtb = folder.relativeFilePath(files.BandTableFile);
        if (!kept.isEmpty())
            ports.ShowWarning(kept.join(u'\n'));
        if (!notWritten.isEmpty())
            ports.ShowWarning(TCfgModelWarning::DefaultsNotWritten, notWritten);
    }
    ports.LoadCfgToControls();
    return true;
}
