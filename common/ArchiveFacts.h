#pragma once
// Facts of the instrument's archive and of the results table that the whole program
// shares: the archive's size and record layout, the closing line of a download, the
// table's header row.
#include "common/TableRow.h"

namespace archive {
inline constexpr int kSize = 65536;                       // bytes of archive memory
inline constexpr int kRecordSize = 8;                     // bytes a record (one archive line)
inline constexpr int kRecordSlots = kSize / kRecordSize;  // 8,192; the last slot's place goes to "System info"
}  // namespace archive

// The line a download closes with; it holds no record.
inline constexpr char16_t kSystemInfoLine[] = u"System info";

// Row 0 of the results table: "Дата", "Концентрация", "Компонент".
inline TableRow HeaderRow()
{
    return {QStringLiteral("Дата"), QStringLiteral("Концентрация"), QStringLiteral("Компонент")};
}
