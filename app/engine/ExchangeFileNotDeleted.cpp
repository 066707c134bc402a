/*
 * Builds the exception's log text and turns a caught exception into an error message for the user.
 */
#include "ExchangeFileNotDeleted.h"

#include "FctStrMessages.h"
#include "FisUtil.h"
#include "MessageSink.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

// The two-argument arg() fills both markers in one pass, so a %1 or %2 inside the file name stays
// as it is.
ExchangeFileNotDeleted::ExchangeFileNotDeleted(const QString& fileName, const QString& cause)
    : std::runtime_error(QStringLiteral("the exchange file %1 cannot be deleted: %2")
                             .arg(fileName, cause)
                             .toStdString()),
      FFileName(fileName) {}

void ReportExchangeFileNotDeleted(const ExchangeFileNotDeleted& error) {
    qWarning().noquote() << QString::fromStdString(error.what());
    const QFileInfo file(error.FileName());
    CurrentMessageSink().showError(
        FillPlaceholder(FillPlaceholder(FisUtilMsg::ReadFileNotDeleted, file.fileName()),
                        QDir::toNativeSeparators(file.absolutePath())),
        true, true);
}
