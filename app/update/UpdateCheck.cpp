/*
 * Runs the update check at program start: it loads the interval and the next date, asks the
 * service once that date has come, and hands a newer version to the dialog. The interval is kept
 * in the static behind UpdateCheckDays while the dialog is open, so a change made there reaches
 * the settings file.
 */
#include "UpdateCheck.h"

#include "FctStrNumbers.h"
#include "MyIniFis.h"
#include "SystemQueries.h"

#include <cstdlib>

void TUpdateCheckSettings::Load(const TIniFis& ini) {
    CheckDays = ini.ReadInteger(UpdateSection, QStringLiteral("CheckDays"), 3);
    NextCheckDate = QDate::fromString(
        ini.ReadString(UpdateSection, QStringLiteral("NextCheckDate"), QString()), Qt::ISODate);
}

void TUpdateCheckSettings::Apply(TIniFis& ini) const {
    ApplyUserChoices(ini);
    ini.WriteString(UpdateSection, QStringLiteral("NextCheckDate"),
                    NextCheckDate.toString(Qt::ISODate));
}

void TUpdateCheckSettings::ApplyUserChoices(TIniFis& ini) const {
    ini.WriteInteger(UpdateSection, QStringLiteral("CheckDays"), CheckDays);
}

int& UpdateCheckDays() {
    static int days = 0;
    return days;
}

bool IsUpdateCheckDue(const TUpdateCheckSettings& settings, const QDate& today) {
    // A missing or unreadable date loads as invalid and counts as due, but an interval of 0 or
    // less is never due.
    return settings.CheckDays > 0 &&
           (!settings.NextCheckDate.isValid() || today >= settings.NextCheckDate);
}

void ScheduleNextUpdateCheck(TUpdateCheckSettings& settings, int interval, const QDate& today) {
    settings.CheckDays = interval;
    // With -3 the date still moves 3 days on, while the negative CheckDays keeps the check off.
    settings.NextCheckDate = today.addDays(std::abs(interval));
}

bool IsNewerVersion(const QString& offered) {
    return VersionToNumber(GetExeVersionFull()) < VersionToNumber(offered);
}

bool CheckUpdateAtStart(const QString& appName, const TUpdateCheckPorts& ports,
                        const TUpdateService& service) {
    TUpdateCheckSettings settings;
    settings.Load(TIniFis(ports.settingsFile, true, true));
    const QDate today = ports.today ? ports.today() : QDate::currentDate();
    if (!IsUpdateCheckDue(settings, today))
        return false;
    UpdateCheckDays() = settings.CheckDays;
    bool installed = false;
    TUpdateInfo info;
    if (QueryUpdateService(appName, true, info, service) && IsNewerVersion(info.reply.verLong)) {
        if (ports.endCadWait)
            ports.endCadWait();
        if (ports.showMsgUpdate)
            installed = ports.showMsgUpdate(info);
    }
    // The interval is read again because the dialog may have changed it. A failed query gets here
    // too, so the service is next asked after the interval, not at the next start.
    ScheduleNextUpdateCheck(settings, UpdateCheckDays(), today);
    TIniFis ini(ports.settingsFile, false, true);
    settings.Apply(ini);
    return installed;
}
