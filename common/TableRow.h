#pragma once
// One row of the results table: date-time, concentration with its mark, substance.
//
// A table can hold a million rows, so a row keeps its cells compact: a date-time of the
// exact shape "DD.MM.YYYY HH:MM:SS" as its 14 digits, a concentration of the shape the
// decoder writes ("123", "123,4", either separator, then nothing, " (Порог 1)" or
// " (Порог 2)"; or "Отказ") as a number with its marks; the substance as a string, which
// equal rows share. Any other text is kept as it is, so every cell reads back exactly
// the text that was put in (an empty text reads back as a null string).
//
// Cells are read as values: operator[] makes the text (a packed cell makes a new
// string), View() shows it without allocating, in a scratch buffer of the caller's when
// the cell is packed.
#include <QString>
#include <QStringView>

#include <cstddef>
#include <cstdint>
#include <vector>

// Room for any packed cell's text ("99999,9 (Порог 1)" is the longest).
struct CellScratch {
    char16_t units[24];
};

class TableRow {
public:
    static constexpr std::size_t kColumns = 3;

    TableRow() = default;
    TableRow(const QString& dateTime, const QString& concentration, const QString& substance);

    static constexpr std::size_t size() { return kColumns; }

    // The cell's text. Returned const so that `row[0] = text` does not compile: use Set.
    const QString operator[](std::size_t column) const;
    // The cell's text without allocating: valid while this row is unchanged and, for a
    // packed cell, while `scratch` lives.
    QStringView View(std::size_t column, CellScratch& scratch) const;
    bool IsEmpty(std::size_t column) const;

    void Set(std::size_t column, const QString& text);
    // Sets a date-time or concentration cell from 8- or 16-bit units when they are plain
    // ASCII of a packed shape; returns false (the row unchanged) otherwise.
    bool SetPacked(std::size_t column, const char* units, std::size_t count);
    bool SetPacked(std::size_t column, const char16_t* units, std::size_t count);

    // The date-time cell's 8 bytes when it is packed (PackedDateTimeOf's form), else 0.
    std::uint64_t PackedDateTime() const;
    // A packed concentration cell as a number of tenths and its mark (a failure's
    // tenths are 0): what a reader of many rows takes without making the text. False
    // for a cell kept as text.
    bool PackedConcentration(std::int32_t* tenths, int* mark) const;

    friend bool operator==(const TableRow& a, const TableRow& b);
    friend bool operator!=(const TableRow& a, const TableRow& b) { return !(a == b); }

private:
    // The texts of cells 0 and 1 that are not packed, one after the other: spill_[0,
    // spillSplit_) is cell 0's, the rest cell 1's.
    QStringView SpillOf(std::size_t column) const;
    void SetSpill(std::size_t column, QStringView text);
    template <typename Unit>
    bool SetPackedUnits(std::size_t column, const Unit* units, std::size_t count);

    std::uint64_t dateTime_ = 0;       // bit 63: packed; 14 digits of 4 bits from the low end
    std::uint32_t concentration_ = 0;  // bit 31: packed; see TableRow.cpp
    std::uint32_t spillSplit_ = 0;
    QString substance_;
    QString spill_;
};

using TableRows = std::vector<TableRow>;

// A date-time text of the exact shape "DD.MM.YYYY HH:MM:SS" as 8 bytes, never 0: its 14
// digits in text order, 4 bits each from the lowest bits up, and bit 63 set; 0 for any
// other text. DateTimeTextOf gives the text back.
std::uint64_t PackedDateTimeOf(QStringView text);
QString DateTimeTextOf(std::uint64_t packed);
// The six fields of a packed date-time (on the calendar or not).
void PackedDateTimeFields(std::uint64_t packed, int* year, int* month, int* day, int* hour, int* minute,
                          int* second);
