#include "history/HistoryNames.h"

#include "history/HistoryAdd.h"

#include <QCoreApplication>

namespace {

bool IsControl(char16_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029; }

// A name in a message: printable, and cut short when long.
QString Quoted(QStringView name)
{
    constexpr qsizetype kShown = 60;
    QString shown = PrintableName(name.left(kShown));
    if (name.size() > kShown)
        shown += QStringLiteral("…");
    return shown;
}

HistoryStatus Refuse(const QString& what, QStringView name)
{
    const QString why = name.size() > kMaxHistoryNameLength
        ? QCoreApplication::translate("HistoryNames", "длиннее %1 знаков").arg(kMaxHistoryNameLength)
        : QCoreApplication::translate("HistoryNames", "в нём управляющие символы");
    return HistoryStatus::Fail(
        HistoryFault::Failed,
        QCoreApplication::translate("HistoryNames", "%1 «%2» не записывается в историю: %3; ничего не добавлено")
            .arg(what, Quoted(name), why));
}

}  // namespace

bool IsStorableName(QStringView name)
{
    if (name.size() > kMaxHistoryNameLength)
        return false;
    for (const QChar c : name) {
        if (IsControl(c.unicode()))
            return false;
    }
    return true;
}

QString PrintableName(QStringView name)
{
    QString out;
    out.reserve(name.size());
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if (!IsControl(u))
            out += c;
        else
            out += (u < 0x100 ? QStringLiteral("\\x") : QStringLiteral("\\u"))
                + QString::number(unsigned(u), 16).toUpper().rightJustified(u < 0x100 ? 2 : 4, QLatin1Char('0'));
    }
    return out;
}

HistoryStatus CheckHistoryNames(const QString& instrument, const HistoryBatch& batch)
{
    if (!IsStorableName(instrument))
        return Refuse(QCoreApplication::translate("HistoryNames", "имя прибора"), instrument);
    CellScratch scratch;
    for (const TableRow& row : batch.rows) {
        const QStringView substance = row.View(2, scratch);
        if (!IsStorableName(substance))
            return Refuse(QCoreApplication::translate("HistoryNames", "вещество"), substance);
    }
    return {};
}
