#include "ProgramStart.h"

#include "ApplicationTitle.h"
#include "BackupWait.h"
#include "CadLinkMessage.h"
#include "EngineMessages.h"
#include "EnvironmentSetup.h"
#include "ExchangeFileNotDeleted.h"
#include "FctCustomColors.h"
#include "FctStrNumbers.h"
#include "FctStyle.h"
#include "FisInstrFile.h"
#include "FisWebAdr.h"
#include "FontLst.h"
#include "IdentCAD.h"
#include "LangSetup.h"
#include "Languages.h"
#include "LaunchArguments.h"
#include "MessageSink.h"
#include "MsgNr.h"
#include "MyIniFis.h"
#include "NamedMutex.h"
#include "ProfCfgFile.h"
#include "ProgVars.h"
#include "ProgramFileNames.h"
#include "ProgramLog.h"
#include "ProgramObjects.h"
#include "ProgramPaths.h"
#include "QtText.h"
#include "SendCAD.h"
#include "StartupFormTexts.h"
#include "StartupTextSetup.h"
#include "SystemQueries.h"
#include "WindowHelpers.h"
#include "WindowSystem.h"

#include <update/InstallJournal.h>
#include <update/UpdateInstallation.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <memory>

namespace {

using enum ProgramMode;

const QString StockStyle = QStringLiteral("Material Oxford Blue SE");
// Language lines of the captions the table exports use.
constexpr int NrlNumberColumn = 512;
constexpr int NrlCodeColumn = 513;
constexpr int NrlSheetName = 514;
// The CAD font catalogue's options at start: TrueType and others, any
// encoding, names of at most 31 characters.
constexpr int MaxFontNameLength = 31;

void resetRunValues() {
    ProgramRun() = TProgramRun();
    SetCadHandleFromParam(QString());
    CadKind = CadKindUnidentified;
    CadVersion = 0;
}

void logNotBuilt(ProgramMode mode) {
    qCWarning(lcProgram, "form not built: %s", qUtf8Printable(ModeKeyword(mode)));
}

// The loaded language's texts and fonts handed out; without any language
// file the built-in English texts stay.
void handOutLanguage(const TProgramFiles& files) {
    const TLangFile& lang = ProgLangFile();
    if (!lang.FileName().isEmpty())
        SetProgramLangTexts();
    TIniFonts& fonts = ProgIniFonts();
    fonts.ReadAsocFontNamesFromFile(files.fontFile, lang.FileName());
    fonts.SetFontInUsualForms();
    SetEditorFonts(fonts);
    ProgramLanguages = {LangEnglish, LangRomanian};
    CurrentLanguage = lang.GetLangIndex();
}

// The language file chosen in the settings, or else the default one, loaded
// and handed out.
void setUpLanguageAndFonts(const TProgramFiles& files) {
    TLangFile& lang = ProgLangFile();
    if (!lang.ReadLangFileNameFromIni(files.settingsFile, files.programFolder, true))
        lang.LoadLangFromFile(lang.DefaultFile());
    handOutLanguage(files);
}

// /H and /UP: a language file is asked for when the settings name none that
// exists. False when the user gave none that exists.
bool ensureLanguageChosen(const TProgramFiles& files, const ProgramServices& services) {
    const QString chosen = ReadIniValue(files.settingsFile, QStringLiteral("Product info"),
                                        QStringLiteral("LanguageFile"), QString())
                               .toString()
                               .trimmed();
    if (!chosen.isEmpty() && QFileInfo::exists(QDir(files.programFolder).filePath(chosen)))
        return true;
    const QString picked = services.chooseLanguageFile ? services.chooseLanguageFile() : QString();
    if (picked.isEmpty() || !QFileInfo(picked).isFile()) {
        qCInfo(lcProgram, "no language file chosen; ending");
        return false;
    }
    TLangFile& lang = ProgLangFile();
    lang.SetFileName(QFileInfo(picked).absoluteFilePath());
    lang.WriteLangFileToIni(files.settingsFile, files.programFolder);
    handOutLanguage(files);
    return true;
}

void readCadArguments(ProgramMode mode, const TLaunchArguments& args) {
    if (args.HasCadHandle) {
        SetCadHandleFromParam(args.CadHandleText);
        StoreCadWindowCenter();
    }
    if (!ModeReadsCadFonts(mode))
        return;
    FontCatalogue().LoadFonts(args.FontFolder, true, false, MaxFontNameLength);
    CadKind = args.CadKind;
    CadVersion = args.CadVersion;
}

void readStyleSetting(const TProgramFiles& files) {
    TProgramRun& run = ProgramRun();
    if (!run.styleName.isEmpty())
        return;
    run.styleName = ReadIniValue(files.settingsFile, QStringLiteral("General setting"),
                                 QStringLiteral("VclStyle"), ActiveStyleName())
                        .toString();
    run.styleIndex = IndexOfStyleInfo(run.styleName);
}

void runTextSetUps(ProgramMode mode) {
    const TLangFile& lang = ProgLangFile();
    const TIniFonts& fonts = ProgIniFonts();
    if (mode == Cfg)
        SetFormEditCodTexts(lang, fonts);
    if (mode == Cfg || mode == Lay)
        SetFormEditLayTexts(lang, fonts);
    if (mode == Ini || mode == Upd || mode == UpdateLang)
        SetFormMsgUpdateFont(fonts);
    if (mode == Msg || mode == Help)
        SetFormMsgIniTexts(lang, fonts);
}

void prepareDataModule(const TProgramFiles& files, const ProgramServices& services) {
    if (RegisteredStyleNames().contains(StockStyle))
        ApplyVclStyle(nullptr, StockStyle);
    if (services.createDataModule)
        services.createDataModule();
    RescaleIniFormPositions(files.settingsFile);
}

bool cadWindowGiven() {
    return CadMainWnd != 0 && platform::windowSystem().isWindow(CadMainWnd);
}

enum class Dispatched { NotBuilt, Ran, JobFailed };

// Runs a batch job on the configuration file. A job that fails is logged.
Dispatched runBatchJob(ProgramMode mode, const ProgramServices& services) {
    TProgramRun& run = ProgramRun();
    const bool built = (mode == Qdr && services.drawAllProfToLsp) ||
                       (mode == Txl && services.exportAllProfToExcel) ||
                       (mode == Tcs && services.exportAllProfToText);
    if (!built)
        return Dispatched::NotBuilt;
    const TLangFile& lang = ProgLangFile();
    const QString numberCaption = lang.GetLangCapt(NrlNumberColumn);
    const QString codeCaption = lang.GetLangCapt(NrlCodeColumn);
    const auto cfg = std::make_unique<TProfCfgFile>();
    cfg->ReadCfgFromFile(run.files.configFile, true);
    TBatchJobResult result;
    if (mode == Qdr)
        result = services.drawAllProfToLsp(run.files.exchangeFile, *cfg);
    else if (mode == Txl)
        result = services.exportAllProfToExcel(run.files.exchangeFile, numberCaption, codeCaption,
                                               lang.GetLangCapt(NrlSheetName), *cfg);
    else
        result = services.exportAllProfToText(run.files.exchangeFile, run.modeFile, numberCaption,
                                              codeCaption, *cfg);
    if (mode == Qdr)
        run.replyText = result.Reply;
    if (!result.Failed())
        return Dispatched::Ran;
    qCWarning(lcProgram, "%s failed: %s", qUtf8Printable(ModeKeyword(mode)),
              qUtf8Printable(result.Error));
    return Dispatched::JobFailed;
}

// Creates the mode's form or runs its check or job.
Dispatched dispatch(ProgramMode mode, const ProgramServices& services,
                    std::unique_ptr<QWidget>& form) {
    if (ModeIsBatchJob(mode))
        return runBatchJob(mode, services);
    if (mode == Ini) {
        if (!services.updateCheck)
            return Dispatched::NotBuilt;
        services.updateCheck(AppName, ProgramKind);
        return Dispatched::Ran;
    }
    const auto factory = services.forms.find(mode);
    if (factory == services.forms.end() || !factory->second)
        return Dispatched::NotBuilt;
    form = factory->second();
    return Dispatched::Ran;
}

void sendReply(const ProgramServices& services, const QString& text, std::int32_t code) {
    if (CadMainWnd != 0 && services.sendCadMessage)
        services.sendCadMessage(text, code);
}

// The mode's own arguments; false when the mode ends here (LAY without its
// layer file).
bool readModeArguments(ProgramMode mode, const TLaunchArguments& args) {
    TProgramRun& run = ProgramRun();
    run.modeFile = args.ModeFile;
    run.pdrFlag = args.PdrFlag;
    run.dptDrawAtOnce = args.DptDrawAtOnce;
    if (mode == Lay) {
        if (!QFileInfo(run.modeFile).isFile()) {
            qCInfo(lcProgram, "layer file %s does not exist; ending", qUtf8Printable(run.modeFile));
            return false;
        }
    }
    return true;
}

// Runs the mode's form, check or job, then sends the replies; the exit code.
int runAndReply(ProgramMode mode, ProgramServices& services) {
    TProgramRun& run = ProgramRun();
    const TProgramFiles& files = run.files;
    std::unique_ptr<QWidget> form;
    const Dispatched dispatched = dispatch(mode, services, form);
    if (dispatched == Dispatched::NotBuilt)
        logNotBuilt(mode);
    if (form)
        QCoreApplication::exec();
    form.reset();

    if (mode == Cfg)
        SaveCustomColors(files.settingsFile);
    if (mode == Lay && run.layerFileSaved)
        run.replyText = QStringLiteral("(SetProfCfg)");
    sendReply(services, run.replyText, LinkReply);
    if (ModeSendsEnableWindow(mode))
        sendReply(services, QStringLiteral("EnableWindow"), LinkEnableCad);
    if (run.restartRequested)
        RestartApplication(QStringLiteral("/BK"),
                           services.launcher ? *services.launcher : platform::processLauncher());
    switch (dispatched) {
    case Dispatched::NotBuilt:
        return ExitNotBuilt;
    case Dispatched::JobFailed:
        return ExitJobFailed;
    case Dispatched::Ran:
        break;
    }
    return ExitNormal;
}

// Finishes or undoes an update cut short in the program folder, under its
// installation lock, where the user alone may write and rename; logs one
// line for each update cut short that was finished or undone, a warning for
// what stays (not undone, partly undone), and one plain line where nothing
// was cut short but updates cannot be handled there or another installation
// holds the lock.
void recoverInterruptedUpdate(const QString& programFolder) {
    QString whyNot;
    bool cutShortLeft = false;
    QStringList done;
    const bool recovered =
        RecoverInterruptedInstallations(programFolder, &whyNot, nullptr, &cutShortLeft, &done);
    for (const QString& line : done)
        qCInfo(lcProgram, "%s", qUtf8Printable(line));
    if (recovered)
        return;
    if (cutShortLeft)
        qCWarning(lcProgram, "%s", qUtf8Printable(whyNot));
    else
        qCInfo(lcProgram, "%s", qUtf8Printable(whyNot));
}

int runMode(ProgramMode mode, const TLaunchArguments& args, ProgramServices& services) {
    // Program name, files and folder.
    QCoreApplication::setApplicationName(AppName);
    TProgramRun& run = ProgramRun();
    run.mode = ModeKeyword(mode);
    run.files =
        DeriveProgramFiles(services.exeFile.isEmpty() ? OwnExecutablePath() : services.exeFile);
    const TProgramFiles& files = run.files;
    ProgramPaths::setProgramFolder(files.programFolder);
    if (!ProgramPaths::enterProgramFolder())
        qCWarning(lcProgram, "cannot enter the program folder %s",
                  qUtf8Printable(files.programFolder));
    FormCfgProfInitialSelection = -1;
    platform::Clock& clock = services.clock ? *services.clock : platform::systemClock();
    // An update cut short leaves no mix of versions: every mode first
    // finishes or undoes it.
    recoverInterruptedUpdate(files.programFolder);
    RemoveLeftoverPatchFolders();

    if (mode == Backup) {
        if (QString whyLeft;
            !WaitForBackupRemoval(files.backupFile, files.exeFile, clock, &whyLeft)) {
            ProgLangFile().SetDefaultFile(files.defaultLangFile);
            setUpLanguageAndFonts(files);
            CurrentMessageSink().showError(BackupNotRemovedText(files.backupFile) +
                                               (whyLeft.isEmpty() ? QString() : u'\r' + whyLeft),
                                           true, true);
        }
        return ExitNormal;
    }

    const ProgramObjects objects(services.printers);
    ProgLangFile().SetDefaultFile(files.defaultLangFile);
    SetPointDecimalSeparator();
    if (mode == Env)
        return RunEnvironmentSetup(files, services.addToSystemPath) ? ExitNormal : ExitException;
    const std::unique_ptr<PublishedWindow> applicationWindow =
        services.publishApplicationWindow ? services.publishApplicationWindow() : nullptr;

    setUpLanguageAndFonts(files);
    if ((mode == Help || mode == UpdateLang) && !ensureLanguageChosen(files, services))
        return ExitNormal;

    const std::unique_ptr<platform::NamedMutex> mutex =
        platform::NamedMutex::create("SorvanAppMutex");
    if (!mutex)
        qCWarning(lcProgram, "the named mutex could not be created");

    SetWebAdrFile(files.webAddressFile, files.webAddressSection);

    // The point files of survey instruments take their layouts from here.
    if (!LoadProgramInstruments())
        qCInfo(lcProgram, "no instrument definitions beside the program");

    if (mode == Cfg) {
        LoadCustomColors(files.settingsFile);
        RescaleIniFormPositions(files.settingsFile);
    }
    if (ModeReadsCadWindow(mode))
        readCadArguments(mode, args);
    if (!readModeArguments(mode, args))
        return ExitNormal;
    if (ModeReadsStyle(mode))
        readStyleSetting(files);
    runTextSetUps(mode);
    if (ModeUsesDataModule(mode))
        prepareDataModule(files, services);
    if (cadWindowGiven() && !ModeKeepsTaskbarButton(mode))
        HideTaskbarButton();
    SetApplicationTitle(AppName);

    return runAndReply(mode, services);
}

} // namespace

int RunProgram(const QStringList& arguments, ProgramServices& services) {
    const TLaunchArguments args = ParseLaunchArguments(arguments);
    const std::optional<ProgramMode> mode = args.Mode;
    if (!mode) {
        qCInfo(lcProgram, "unknown mode \"%s\"; ending", qUtf8Printable(arguments.value(1)));
        return ExitNormal;
    }
    resetRunValues();
    // The profile engine's numbered messages are shown as the program's own.
    SetEngineMessageHook([](int nr, const QString& text) { ShowErrNr(nr, text, false); });
    try {
        return runMode(*mode, args, services);
    } catch (const ExchangeFileNotDeleted& error) {
        // Told in the user's language, naming the file and its folder.
        ReportExchangeFileNotDeleted(error);
    } catch (const std::exception& error) {
        CurrentMessageSink().showError(QString::fromUtf8(error.what()), true, true);
    } catch (...) {
        CurrentMessageSink().showError(QStringLiteral("Unknown error"), true, true);
    }
    return ExitException;
}
