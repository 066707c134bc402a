/*
 * Finds out whether another holder has a file locked, then either waits a bounded time or lets the
 * user decide. Lock tests and waits fetch the lock test and the clock through their getters on
 * every call, so a replacement takes effect at once and nullptr brings the real one back. The
 * message texts defined here are shared, changeable variables that are read at the moment a
 * message is shown. A lock is only observed, not taken, so a good answer describes the moment of
 * the test.
 */
#include "FisUtil.h"

#include "FctStrMessages.h"
#include "MessageSink.h"

#include <QtText.h>

namespace {

// Both pointers are borrowed: nothing here deletes what they point to, and null selects the
// platform's own object.
const platform::FileLocks* lockTest = nullptr;
platform::Clock* waitClock = nullptr;

QString retryQuestion(int operation) {
    // A number outside the enum gets the overwrite question instead of reading past the array: 2
    // picks Retry[2], while 9 or -1 picks Retry[7].
    return FisUtilMsg::Retry[operation >= foOpen && operation <= foOverwrite ? operation
                                                                             : foOverwrite];
}

} // namespace

namespace FisUtilMsg {

QString FileExists = QStringLiteral("File „...” exists. Overwrite?");
QString CannotAccess = QStringLiteral("File „...” cannot be accessed!");
QString CannotOpen = QStringLiteral("Cannot open file „...”!");
QString SettingsKeptForRun = QStringLiteral(
    "Your user cannot write the settings file „...” in the folder „...”: the choices you "
    "make in this task are not saved in it, and the next command starts with the settings of "
    "the file. To keep your choices, let your user write the folder or install Sorvan in a "
    "folder of your own.");
// In this text the "..." stand for the file's name, its folder and the user, in that order.
QString SettingsInAnotherUsersFolder = QStringLiteral(
    "The settings file „...” lies in the folder „...” of ..., and only that user changes files "
    "there: the choices you make in this task are not saved in it, and the next command starts "
    "with the settings of the file. To keep your choices, run Sorvan as that user or install it "
    "in a folder of your own.");
QString SettingsUnreadable = QStringLiteral(
    "The settings file „...” cannot be read (...): this task starts from the default settings "
    "and keeps the choices you make only until it ends; the file is left as it is.");
QString SettingsReadInPart = QStringLiteral(
    "The settings file „...” was read only in part: some of its bytes are no text in its "
    "encoding. Its settings hold, but what you change is kept only until the task ends, so that "
    "nothing of the file is replaced.");
QString ReadFileNotDeleted = QStringLiteral(
    "The file „...” in the folder „...” was read but cannot be deleted: the next command "
    "would read it again as if it were new. Check the write permissions in this folder.");
QString PathTooLong =
    QStringLiteral("The file „...” cannot be written to disk because it exceeds the maximum "
                   "length of ... characters!");
// The position is the value of TFileOperation, so the order here must follow the enum. A new
// operation needs an entry here, the new size in the header as well, and a wider range test in
// retryQuestion.
QString Retry[8] = {
    QStringLiteral("The „...” file can not be opened because it is open by another application! "
                   "Close the file to open it.\r\nContinue opening the file?"),
    QStringLiteral("The „...” file can not be saved because it is open by another application! "
                   "Close the file to save it.\r\nContinue saving to file?"),
    QStringLiteral("The „...” file can not be deleted because it is open by another application! "
                   "Close the file to delete it.\r\nContinue to delete the file?"),
    QStringLiteral("The „...” file can not be rename because it is open by another application! "
                   "Close the file so the renaming can be done.\r\nContinue renaming the file?"),
    QStringLiteral("Copying cannot be done because the destination file „...” exists and is "
                   "opened by another program! Close the file so that copying can be done.\r\n"
                   "Continue copying files?"),
    QStringLiteral("The move cannot be done because the destination file „...” exists and is "
                   "opened by another program! Close the file so the move can be made.\r\n"
                   "Continue moving files?"),
    QStringLiteral("The move cannot be done because the file „...” exists and is opened by "
                   "another program! Close the file so the move can be made.\r\n"
                   "Continue moving files?"),
    QStringLiteral("The file „...” cannot be overwritten because it is opened by another "
                   "application! Close the file to rewrite it.\r\nContinue to rewrite the file?"),
};

} // namespace FisUtilMsg

const platform::FileLocks& FileLockTest() {
    return lockTest ? *lockTest : platform::fileLocks();
}

void SetFileLockTest(const platform::FileLocks* locks) {
    lockTest = locks;
}

platform::Clock& FileWaitClock() {
    return waitClock ? *waitClock : platform::systemClock();
}

void SetFileWaitClock(platform::Clock* clock) {
    waitClock = clock;
}

bool IsFileLocked(const QString& fileName, platform::LockWay way) {
    // An empty name is reported as not locked without asking the lock test.
    return !fileName.isEmpty() && FileLockTest().isLocked(platform::toPath(fileName), way);
}

void WaitWhileFileLocked(const QString& fileName, int tries) {
    if (fileName.isEmpty())
        return;
    // Nothing is returned, so the wait may also have ended because the tries ran out; a caller
    // that must know asks IsFileLocked afterwards. Passing the clock along lets a test run the
    // wait without real time going by.
    platform::waitWhileFileLocked(FileLockTest(), platform::toPath(fileName), tries,
                                  FileWaitClock());
}

// True means that the caller may go on, not that the file is there or can be used: a path that is
// too long and a missing file give true as well, so the operation itself must still be checked for
// failure.
bool CheckFileAccessRetry(const QString& fileName, int operation, bool topMost) {
    // The length is tested first, because its message would not appear if the existence test ended
    // the call before it.
    if (IsPathTooLong(fileName) || !FileExistsEx(fileName))
        return true;
    const platform::LockWay way =
        operation == foOpen ? platform::LockWay::ReadShared : platform::LockWay::ReadWriteExclusive;
    // The lock is tested again after each Yes, with no limit on the rounds, so the loop ends when
    // the file is free or the user gives up.
    while (IsFileLocked(fileName, way)) {
        MessageSink& sink = CurrentMessageSink();
        sink.restoreArrowCursor();
        // Any answer but Yes counts as No, including a closed box if the sink reports that as
        // another result.
        if (sink.confirm(FillPlaceholder(retryQuestion(operation), fileName), topMost) !=
            MsgResultYes)
            return false;
    }
    return true;
}
