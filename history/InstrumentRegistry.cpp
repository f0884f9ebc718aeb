/*
 * Reads and writes the instruments' registry through a HistoryDatabase, and finds one instrument's
 * entry from a location or from the settings. Reading goes through ReadRows, which builds one
 * query to suit the schema's version; a full entry then adds its calibrations and bump tests with
 * two more queries. Each write runs inside InTransaction, where an instrument is looked up by name
 * before anything is changed for it. Failures travel back as a HistoryStatus, except in the
 * warning and the look-ups, which answer with nothing instead.
 */
#include "history/InstrumentRegistry.h"

#include "history/HistoryDatabase.h"
#include "history/HistoryQuery.h"
#include "history/HistorySchema.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace {

// A text as bound: Qt binds a null string as NULL, and the registry's texts are never NULL.
QString Plain(const QString& text) { return text.isNull() ? QStringLiteral("") : text; }
// An absent text becomes an empty one, so a new instrument's missing details are stored as empty
// texts.
QString Plain(const std::optional<QString>& text) { return Plain(text.value_or(QString())); }

// A NULL column reads as an empty string, which parses to an invalid date: the form in which the
// structures say "no date".
QDate DateOf(const QVariant& value) { return QDate::fromString(value.toString(), Qt::ISODate); }
// The reverse of DateOf: an invalid date is bound as a NULL of text type.
QVariant TextOf(const QDate& date)
{
    return date.isValid() ? QVariant(date.toString(Qt::ISODate)) : QVariant(QMetaType::fromType<QString>());
}

// The instruments' rows: one instrument's (name given) or all.
HistoryStatus ReadRows(HistoryDatabase& history, const std::optional<QString>& name,
                       std::vector<std::pair<qint64, InstrumentInfo>>* rows)
{
    HistoryStatus status;
    rows->clear();
    // A history without tables is a success with no rows; querying it would fail on the missing
    // tables.
    if (!history.HasTables())
        return status;
    // Schema 1 lacks the registry's columns and tables, so constants stand in for them below. The
    // result keeps the same nine columns in either schema, and the reading loop needs no cases.
    const bool registry = history.SchemaVersion() >= 2;
    // Entries of the same day are told apart by id, the larger one winning. Both dates are taken
    // with this one ordering, so the due date belongs to the latest calibration and is not the
    // furthest one: after 2024-05-01 due 2026-05-01, a calibration of 2025-03-01 without a next
    // date leaves the instrument with none.
    const QString latest = QStringLiteral("(SELECT %1 FROM calibrations c WHERE c.instrument_id = i.id "
                                          "ORDER BY c.done_on DESC, c.id DESC LIMIT 1)");
    const QString sql = QStringLiteral("SELECT i.id, i.name, %1, i.record_count, "
                                       "(SELECT MAX(a.added_at) FROM additions a WHERE a.instrument_id = i.id), %2 "
                                       "FROM instruments i%3 ORDER BY i.name")
                            .arg(registry ? QStringLiteral("i.model, i.serial, i.notes") : QStringLiteral("'', '', ''"),
                                 registry ? latest.arg(QStringLiteral("c.done_on")) + QStringLiteral(", ")
                                         + latest.arg(QStringLiteral("c.due_on"))
                                          : QStringLiteral("NULL, NULL"),
                                 name ? QStringLiteral(" WHERE i.name = ?") : QString());
    // The rows are walked once from first to last, so the driver need not keep them for going
    // back.
    QSqlQuery query(history.Db());
    query.setForwardOnly(true);
    if (!history.Prepare(query, sql, &status))
        return status;
    if (name)
        query.addBindValue(*name);
    if (!history.Exec(query, &status))
        return status;
    while (query.next()) {
        InstrumentInfo info;
        info.name = query.value(1).toString();
        info.model = query.value(2).toString();
        info.serial = query.value(3).toString();
        info.notes = query.value(4).toString();
        info.records = query.value(5).toLongLong();
        info.lastAddition = query.value(6).toString();
        info.lastCalibration = DateOf(query.value(7));
        info.calibrationDue = DateOf(query.value(8));
        rows->emplace_back(query.value(0).toLongLong(), std::move(info));
    }
    // next() returns false at the end and on an error alike; only lastError tells them apart. Rows
    // read before an error stay in *rows, so a caller must look at the status first.
    if (query.lastError().isValid())
        status = history.Fault(query.lastError(), QCoreApplication::translate("InstrumentRegistry", "реестр приборов"));
    return status;
}

HistoryStatus NoSuchInstrument(HistoryDatabase& history, const QString& name)
{
    return HistoryStatus::Fail(HistoryFault::Failed,
                               QCoreApplication::translate("InstrumentRegistry", "в истории %1 нет прибора «%2»")
                                   .arg(history.Location().Display(), name));
}

// Runs write in one write transaction: done, or nothing at all.
template <typename Write>
HistoryStatus InTransaction(HistoryDatabase& history, Write write)
{
    // write reports failure by returning false with the status filled in; that status is returned
    // after the rollback. A failed commit is reported through the same status, so Ok means the
    // changes were committed.
    HistoryStatus status;
    if (!history.BeginWrite(&status))
        return status;
    if (!write(&status)) {
        history.Rollback();
        return status;
    }
    history.Commit(&status);
    return status;
}

// The id of the instrument named name, or a failure that says there is none.
bool IdOf(HistoryDatabase& history, const QString& name, qint64* id, HistoryStatus* status)
{
    // FindInstrument's own failure and a name it does not find are separate outcomes: the first
    // keeps the status it set, the second gets the message made here.
    std::optional<qint64> found;
    if (!FindInstrument(history, name, &found, status))
        return false;
    if (!found) {
        *status = NoSuchInstrument(history, name);
        return false;
    }
    *id = *found;
    return true;
}

// Adds one entry of an instrument's (a calibration, a bump test): the statement's first
// value is the instrument's id, values the others.
HistoryStatus AddEntry(HistoryDatabase& history, const QString& name, const QString& sql, const QVariantList& values)
{
    // The id is looked up inside the transaction that uses it, so the check and the insert succeed
    // or fail together.
    return InTransaction(history, [&](HistoryStatus* status) {
        qint64 id = 0;
        if (!IdOf(history, name, &id, status))
            return false;
        QSqlQuery add(history.Db());
        if (!history.Prepare(add, sql, status))
            return false;
        // Values are bound by position: the id first, then the others in the order of the
        // statement's columns.
        add.addBindValue(id);
        for (const QVariant& value : values)
            add.addBindValue(value);
        return history.Exec(add, status);
    });
}

}  // namespace

HistoryStatus ReadInstrumentInfos(HistoryDatabase& history, std::vector<InstrumentInfo>* infos)
{
    std::vector<std::pair<qint64, InstrumentInfo>> rows;
    const HistoryStatus status = ReadRows(history, std::nullopt, &rows);
    // On a failure the list holds whatever rows were read before it, and nothing from an earlier
    // call.
    infos->clear();
    for (auto& row : rows)
        infos->push_back(std::move(row.second));
    return status;
}

HistoryStatus ReadInstrumentInfo(HistoryDatabase& history, const QString& name, std::optional<InstrumentInfo>* info)
{
    // Emptied first and filled only at the end, so a failure or an unknown name never leaves an
    // old or half-read entry.
    info->reset();
    std::vector<std::pair<qint64, InstrumentInfo>> rows;
    HistoryStatus status = ReadRows(history, name, &rows);
    if (!status.Ok() || rows.empty())
        return status;
    // Only the info is moved out of the row; its id stays and is bound in both queries below.
    InstrumentInfo found = std::move(rows.front().second);
    // A schema 1 history has neither table, so its entry is returned with both lists empty.
    if (history.SchemaVersion() >= 2) {
        QSqlQuery calibrations(history.Db());
        calibrations.setForwardOnly(true);
        if (!history.Prepare(calibrations,
                             QStringLiteral("SELECT done_on, due_on, done_by, certificate FROM calibrations "
                                            "WHERE instrument_id = ? ORDER BY done_on DESC, id DESC"),
                             &status))
            return status;
        // The order matches the subquery in ReadRows, so the first calibration in the list is the
        // one that gave lastCalibration and calibrationDue.
        calibrations.addBindValue(rows.front().first);
        if (!history.Exec(calibrations, &status))
            return status;
        while (calibrations.next()) {
            found.calibrations.push_back({DateOf(calibrations.value(0)), DateOf(calibrations.value(1)),
                                          calibrations.value(2).toString(), calibrations.value(3).toString()});
        }
        QSqlQuery bumps(history.Db());
        bumps.setForwardOnly(true);
        if (!history.Prepare(bumps,
                             QStringLiteral("SELECT done_on, gas, passed, done_by FROM bump_tests "
                                            "WHERE instrument_id = ? ORDER BY done_on DESC, id DESC"),
                             &status))
            return status;
        bumps.addBindValue(rows.front().first);
        if (!history.Exec(bumps, &status))
            return status;
        while (bumps.next()) {
            found.bumpTests.push_back({DateOf(bumps.value(0)), bumps.value(1).toString(), bumps.value(2).toBool(),
                                       bumps.value(3).toString()});
        }
    }
    *info = std::move(found);
    return status;
}

HistoryStatus AddInstrument(HistoryDatabase& history, const QString& name, const InstrumentDetails& details)
{
    return InTransaction(history, [&](HistoryStatus* status) {
        QSqlQuery add(history.Db());
        // A taken name is not a database error here: the insert is skipped, and the count of
        // affected rows shows it. No separate look-up is needed before the insert.
        if (!history.Prepare(add,
                             QStringLiteral("INSERT INTO instruments (name, model, serial, notes) VALUES (?, ?, ?, ?) "
                                            "ON CONFLICT DO NOTHING"),
                             status))
            return false;
        add.addBindValue(name);
        add.addBindValue(Plain(details.model));
        add.addBindValue(Plain(details.serial));
        add.addBindValue(Plain(details.notes));
        if (!history.Exec(add, status))
            return false;
        if (add.numRowsAffected() == 0) {
            *status = HistoryStatus::Fail(
                HistoryFault::Failed,
                QCoreApplication::translate("InstrumentRegistry", "прибор «%1» в истории %2 уже есть")
                    .arg(name, history.Location().Display()));
            return false;
        }
        return true;
    });
}

HistoryStatus SetInstrument(HistoryDatabase& history, const QString& name, const InstrumentDetails& details)
{
    return InTransaction(history, [&](HistoryStatus* status) {
        qint64 id = 0;
        if (!IdOf(history, name, &id, status))
            return false;
        // The statement is built from the details given. With model and notes but no serial it
        // reads "SET model = ?, notes = ? WHERE id = ?", and values holds the two texts in that
        // same order. Only the fixed column names enter the SQL; the texts are bound.
        QStringList sets;
        QVariantList values;
        for (const auto& [column, value] : {std::pair{"model", &details.model}, std::pair{"serial", &details.serial},
                                            std::pair{"notes", &details.notes}}) {
            // This tests whether the detail was given, not whether it has text: a given empty text
            // clears the column.
            if (*value) {
                sets.append(QLatin1String(column) + QStringLiteral(" = ?"));
                values.append(Plain(*value));
            }
        }
        // An UPDATE with nothing to set is not valid SQL. The instrument has been looked up by
        // now, so an unknown name is refused even when no detail is given.
        if (sets.isEmpty())
            return true;
        QSqlQuery set(history.Db());
        if (!history.Prepare(set, QStringLiteral("UPDATE instruments SET %1 WHERE id = ?").arg(sets.join(u", ")),
                             status))
            return false;
        for (const QVariant& value : values)
            set.addBindValue(value);
        // Bound last, for the WHERE clause's placeholder follows those of the SET list.
        set.addBindValue(id);
        return history.Exec(set, status);
    });
}

HistoryStatus AddCalibration(HistoryDatabase& history, const QString& name, const Calibration& calibration)
{
    // A calibration without a next date stores NULL in due_on, and while it is the latest the
    // instrument does not count as overdue.
    return AddEntry(
        history, name,
        QStringLiteral("INSERT INTO calibrations (instrument_id, done_on, due_on, done_by, certificate) "
                       "VALUES (?, ?, ?, ?, ?)"),
        {TextOf(calibration.done), TextOf(calibration.due), Plain(calibration.by), Plain(calibration.certificate)});
}

HistoryStatus AddBumpTest(HistoryDatabase& history, const QString& name, const BumpTest& test)
{
    return AddEntry(history, name,
                    QStringLiteral("INSERT INTO bump_tests (instrument_id, done_on, gas, passed, done_by) "
                                   "VALUES (?, ?, ?, ?, ?)"),
                    {TextOf(test.done), Plain(test.gas), test.passed, Plain(test.by)});
}

QString OverdueCalibrationWarning(HistoryDatabase& history, const QString& instrument, const QDate& today)
{
    // ReadRows alone is enough here, as the due date comes with the row and the lists are not
    // needed. The day itself is still in time: a calibration due 2025-03-01 gives no warning on
    // that date and gives one on 2025-03-02.
    std::vector<std::pair<qint64, InstrumentInfo>> rows;
    if (!ReadRows(history, instrument, &rows).Ok() || rows.empty() || !rows.front().second.CalibrationOverdue(today))
        return {};
    return QCoreApplication::translate("InstrumentRegistry", "поверка прибора «%1» просрочена: срок %2")
        .arg(instrument, rows.front().second.calibrationDue.toString(Qt::ISODate));
}

std::optional<InstrumentInfo> LookUpInstrument(const HistoryLocation& location, const QString& name)
{
    HistoryStatus status;
    // The history is open only for this call; the entry returned holds its own copies of the texts
    // and dates.
    const auto history = OpenHistoryDatabase(location, HistoryDatabase::Access::ReadOnly, &status);
    std::optional<InstrumentInfo> info;
    if (!history || !history->Connected() || !ReadInstrumentInfo(*history, name, &info).Ok())
        return std::nullopt;
    return info;
}

ChosenInstrument LookUpChosenInstrument(const QString& settingsPath, const HistoryOverrides& overrides)
{
    // choice.enabled is not consulted: it governs adding downloads, so the registry is read even
    // when that is off. Without a usable location the name is returned alone.
    const HistoryChoice choice = ChooseHistory(settingsPath, overrides);
    ChosenInstrument chosen{choice.instrument, std::nullopt};
    if (choice.location)
        chosen.info = LookUpInstrument(*choice.location, choice.instrument);
    return chosen;
}
