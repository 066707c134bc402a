// The configuration commands of TSendCadCmd: the CAD side is asked to save,
// load or set the configuration and to confirm to the main form's window.
#include "SendCADQueue.h"

#include "FisUtil.h"
#include "MessagePumping.h"
#include "ProgramWindows.h"
#include "SendCAD.h"

namespace {

// The sleeps add up to 2.5 seconds for 50 tries and 10 seconds for 200; time spent in message
// handlers comes on top.
constexpr std::chrono::milliseconds ConfirmationStep(50);
constexpr int SaveLoadTries = 50;
constexpr int SetTries = 200;

} // namespace

bool TSendCadCmd::SendCmdSaveCfg(const QString& lspFileName, const QString& sendHandleFile) {
    // The flags are cleared before anything is sent, because the confirmation can already arrive
    // while Execute pumps messages. The handle file is likewise written before Execute, so that
    // the CAD side can find where to answer.
    CfgSaveDone = false;
    CfgAbort = false;
    WriteSenderHandle(sendHandleFile);
    if (!lspFileName.isEmpty())
        AddLoadLspFile(lspFileName);
    AddCmd(QStringLiteral("+SaveCfg "));
    Execute();
    return WaitForConfirmation(SaveLoadTries, CfgSaveDone, nullptr);
}

bool TSendCadCmd::SendCmdLoadCfg(const QString& lspFileName, const QString& sendHandleFile) {
    CfgLoadDone = false;
    CfgAbort = false;
    WriteSenderHandle(sendHandleFile);
    if (!lspFileName.isEmpty())
        AddLoadLspFile(lspFileName);
    AddCmd(QStringLiteral("+LoadCfg "));
    Execute();
    return WaitForConfirmation(SaveLoadTries, CfgLoadDone, nullptr);
}

bool TSendCadCmd::SendCmdSetCfg(const QString& cmdName, const QString& sendHandleFile,
                                bool bringToTop) {
    CfgSaveDone = false;
    CfgAbort = false;
    if (bringToTop)
        WinCadBringToTop();
    WriteSenderHandle(sendHandleFile);
    AddCmd(cmdName + QLatin1Char(' '));
    Execute();
    // Only this command can be ended early by CfgAbort; save and load wait for their flag or the
    // time limit.
    return WaitForConfirmation(SetTries, CfgSaveDone, &CfgAbort);
}

// The flags are taken by reference, since message handlers change them during the wait.
bool TSendCadCmd::WaitForConfirmation(int tries, const bool& done, const bool* abort) {
    // This copy keeps the flag in existence even when a handler deletes the queue.
    const std::shared_ptr<bool> alive = FAlive;
    for (int i = 0; i < tries; ++i) {
        PumpMessages();
        if (!*alive || done || (abort && *abort))
            break;
        FClock.sleepFor(ConfirmationStep);
    }
    return done;
}

// Written as a decimal number.
void TSendCadCmd::WriteSenderHandle(const QString& sendHandleFile) const {
    WriteTextFile(sendHandleFile, QString::number(MainFormWindow()));
}
