#pragma once

#include "FormDisplay.h"
#include "ProgramForm.h"

#include <core/MsgUpdateRules.h>

#include <update/UpdateInstallation.h>
#include <update/UpdateQuery.h>
#include <update/UpdateWorker.h>

#include <QDate>
#include <QFont>
#include <QString>
#include <QTextBrowser>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QSpacerItem;
class QSpinBox;
class QTimer;
class TFileDownLoadThread;
class TProgressBarProc;

// What the update dialog hands to the desktop, the CAD host and the settings;
// tests put recorders in.
struct TMsgUpdatePorts {
    // Opens an https link or a folder in the desktop's program for it.
    std::function<void(const QUrl& url)> openUrl;
    // Queues the loading of a LISP file for the CAD host.
    std::function<void(const QString& lspFile)> loadLspInCad;
    std::function<QDate()> today;
};
// The program's ports: the desktop services and the CAD link's command queue.
TMsgUpdatePorts& MsgUpdatePorts();

// Shows the what's-new page as text: no scripts, and nothing is loaded
// beside the page itself (no pictures, no local files).
class TWhatsNewBrowser : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;
    QVariant loadResource(int type, const QUrl& name) override;
    // The page's text at `zoom` times `base` (the browser's font at the
    // density the page is zoomed from).
    void SetZoom(const QFont& base, double zoom);
};

// The "Check for Updates" dialog: the installed and the newest version, the
// what's-new page, the automatic check's interval, and Install, which
// downloads the patch or the full installer, checks it against the signed
// reply and installs the patch (the installer is only saved and shown).
class TFormMsgUpdate : public ProgramForm {
    Q_OBJECT
public:
    // With queryService the dialog asks the update service itself, on a
    // worker: the answer fills it when it comes.
    explicit TFormMsgUpdate(bool queryService, const TUpdateService& service = UpdateService(),
                            QWidget* owner = nullptr);
    ~TFormMsgUpdate() override;

    // Fills the dialog from a reply of the update query.
    void SetAllValues(const TUpdateInfo& info);
    // An installation moved files to ".bak" names: the program restarts with "/BK".
    bool BakCreated() const { return FBakCreated; }
    // The file of the last download.
    QString DnlFile() const { return FDnlFile; }
    // Moves the dialog to another pixel density (its monitor's, when it moves).
    void ChangeDensity(int ToPPI);

protected:
    void done(int result) override;
    // Each activation lays the dialog out for its density; the first one
    // shows it as built. A move to a monitor of another density rescales it.
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void AdjustLayout(int PPI);
    void FormBeforeMonitorDpiChanged(int NewDPI);
    void FormAfterMonitorDpiChanged(int NewDPI);
    void WebBrowserDescDocumentComplete();
    void askUpdateService();
    void loadInterval();
    void saveInterval();
    void showUpToDate();
    void fillLanguages();
    void ComboBoxLangChange();
    void ButtonShowNewsClick();
    void ButtonInstallClick();
    void CheckBoxCDClick();
    void WebBrowserDescAnchorClicked(const QUrl& url);
    void TimerActCloseTimer();
    void TimerActErrorTimer();
    void downloadProgress(quint32 progress, quint32 progressMax);
    void downloadComplete(const QString& file);
    void downloadFailed(int reason);
    void stopDownload();
    void removePatchFolder();

    TUpdateService FService;
    TMsgUpdateTexts FTexts;
    TUpdateInfo FInfo;
    // The check interval the dialog showed when it opened.
    int FShownDays = 0;
    TDownloadChoice FChoice;
    QString FWhatsNewUrlFile;
    QString FDnlFile;
    bool FFileIsComplete = false;
    bool FBakCreated = false;
    int FBaseDPI = 0;    // the screen's density when the dialog was made
    QFont FBasePageFont; // the page's font when the dialog was made
    std::optional<TFormDisplayFreeze> FDisplayFreeze; // until the first activation
    std::unique_ptr<TFileDownLoadThread> FFileDownLoadThread;
    // The service's answer and the what's-new page come from workers, so
    // the dialog stays usable meanwhile; closing cancels them.
    TUpdateWorker FQueryWorker;
    TUpdateWorker FPageWorker;

    QFrame* PanelPrgOld;
    QLabel* LabelProdName;
    QLabel* LabelCurrVer;
    QPushButton* ButtonShowNews;
    QFrame* PanelPrgNew;
    QLabel* LabelPrgNew;
    QLabel* LabelNewVerCapt;
    QLabel* LabelNewVer;
    QLabel* LabelRelDateCapt;
    QLabel* LabelRelDate;
    QLabel* LabelUpdTypeCapt;
    QLabel* LabelUpdType;
    QLabel* LabelWhatsNew;
    QComboBox* ComboBoxLang;
    QFrame* PanelWebBrowser;
    TWhatsNewBrowser* WebBrowserDesc;
    QFrame* PanelSet;
    QCheckBox* CheckBoxCD;
    QSpinBox* SpinEditStepDays;
    QLabel* LabelCDum;
    QSpacerItem* FGapCheckSpin;
    QSpacerItem* FGapSpinDays;
    QFrame* PanelNote;
    QLabel* LabelIN;
    QLabel* LabelDownloadPage;
    QFrame* PanelAct;
    QLabel* LabelAct;
    TProgressBarProc* ProgressBarProcAct;
    QPushButton* ButtonInstall;
    QPushButton* ButtonClose;
    QTimer* TimerActClose;
    QTimer* TimerActError;
};

// Shows the dialog modally with a reply; true when it closed after an installation.
bool ShowMsgUpdate(const TUpdateInfo& info);
// Mode UPD and /UP: the dialog, querying the service, as the main form.
std::unique_ptr<QWidget> CreateFormMsgUpdate();
// Mode INI: the automatic check with the dialog of ShowMsgUpdate.
void RunUpdateCheckAtStart(const QString& appName, int programKind);
