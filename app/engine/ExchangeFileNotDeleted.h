#pragma once

#include <QString>

#include <stdexcept>

// The exchange file that was read could not be deleted: the next command
// would read it again as if it were new.
class ExchangeFileNotDeleted : public std::runtime_error {
public:
    ExchangeFileNotDeleted(const QString& fileName, const QString& cause);

    const QString& FileName() const { return FFileName; }

private:
    QString FFileName;
};

// Tells the user, naming the file and its folder, and logs the cause.
void ReportExchangeFileNotDeleted(const ExchangeFileNotDeleted& error);
