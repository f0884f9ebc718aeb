#pragma once
// The chart's point labels, the rows' date-time texts, kept compact: a million points
// carry a million labels, and a label of the table's own shape "DD.MM.YYYY HH:MM:SS" is
// kept in 8 bytes; any other text is kept as it is, aside.
#include "common/TableRow.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <vector>

class PointLabels {
public:
    qsizetype size() const { return qsizetype(packed_.size()); }
    bool isEmpty() const { return packed_.empty(); }
    qsizetype capacity() const { return qsizetype(packed_.capacity()); }
    void reserve(qsizetype count) { packed_.reserve(std::size_t(count)); }
    // The reserved storage, for AdviseHugePagesFor.
    const std::uint64_t* data() const { return packed_.data(); }
    void clear();
    void swap(PointLabels& other) noexcept;

    void append(const QString& text);
    // Row's date-time cell, without making its text.
    void AppendDateTimeOf(const TableRow& row);

    QString at(qsizetype i) const;
    QString operator[](qsizetype i) const { return at(i); }
    // Empty past the end.
    QString value(qsizetype i) const { return i >= 0 && i < size() ? at(i) : QString(); }

private:
    std::vector<std::uint64_t> packed_;  // 0: the text is in others_ (or empty)
    QHash<qsizetype, QString> others_;
};
