/*
 * Reads the details that identify a report from the settings and writes the operator's own ones
 * back. Reading and writing share the section and key constants, so a stored field is found again
 * under the same name.
 */
#include "analysis/report/ReportRecord.h"

#include <QCoreApplication>

namespace analysis {

namespace {
const QString kSection = QStringLiteral("Report");
const QString kOperator = QStringLiteral("Operator");
const QString kLocation = QStringLiteral("Location");
const QString kTask = QStringLiteral("Task");

// A settings value is one line: line breaks a field was typed with become blanks.
QString OneLine(const QString& text) { return text.simplified(); }
}  // namespace

ReportIdentity InstrumentIdentity(const SettingsStore& settings)
{
    ReportIdentity identity;
    identity.name = settings.ReadString(QStringLiteral("type"), QStringLiteral("ulo"),
                                        QCoreApplication::translate("AnalysisReport", "Неизвестно"));
    return identity;
}

ReportFields ReadReportFields(const SettingsStore& settings)
{
    // The braces fill the struct in its declared order, so reordering its members would swap the
    // values silently.
    return {settings.ReadString(kSection, kOperator, QString()), settings.ReadString(kSection, kLocation, QString()),
            settings.ReadString(kSection, kTask, QString())};
}

bool WriteReportFields(SettingsStore& settings, const ReportFields& fields, QString* error)
{
    // The chain stops at the first refused write: fields before it stay stored and those after it
    // are not attempted.
    return settings.WriteString(kSection, kOperator, OneLine(fields.operatorName), error)
        && settings.WriteString(kSection, kLocation, OneLine(fields.location), error)
        && settings.WriteString(kSection, kTask, OneLine(fields.task), error);
}

}  // namespace analysis
