#pragma once

#include "UpdateQuery.h"

#include <QDate>
#include <QString>

#include <functional>

class TIniFis;

// The automatic check's settings, section "FormMsgUpdate setting" of the
// program's settings file.
struct TUpdateCheckSettings {
    // The interval in days; negative when the automatic check is off.
    int CheckDays = 3;
    // The day from which the next check is due; invalid: due now.
    QDate NextCheckDate;

    void Load(const TIniFis& ini);
    void Apply(TIniFis& ini) const;
    // The interval alone: the user's choice, where the date is the program's.
    void ApplyUserChoices(TIniFis& ini) const;
};

// The check interval the dialog shows and changes (0: not read yet).
int& UpdateCheckDays();

// Due when the interval is positive and today is on or after the next date.
bool IsUpdateCheckDue(const TUpdateCheckSettings& settings, const QDate& today);
// CheckDays := interval, NextCheckDate := today + its magnitude.
void ScheduleNextUpdateCheck(TUpdateCheckSettings& settings, int interval, const QDate& today);

// What the start-up check hands on.
struct TUpdateCheckPorts {
    QString settingsFile;
    std::function<QDate()> today;
    // Shows the update dialog with the reply; true when it installed.
    std::function<bool(const TUpdateInfo& info)> showMsgUpdate;
    // Ends the CAD side's wait for this process (code 113) when a CAD window was named.
    std::function<void()> endCadWait;
};

// The automatic check: when due, the service is asked silently and, when it
// offers a newer version, the dialog shows it. True when an update was installed.
bool CheckUpdateAtStart(const QString& appName, const TUpdateCheckPorts& ports,
                        const TUpdateService& service = UpdateService());

// The running version is lower than the offered one.
bool IsNewerVersion(const QString& offered);
