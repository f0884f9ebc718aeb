#include "FuzzCheck.h"
#include "FuzzTargets.h"
#include "tablefile/TableFile.h"

#include <QByteArray>

namespace fuzz {

int Tx1OneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const TableRows rows = DecodeTx1(bytes);

    // A table read from any file holds no line break in a cell (lines are split first),
    // so Save must write it in a form that Open reads back cell for cell.
    for (const TableRow& row : rows) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            const QString cell = row[c];
            FUZZ_CHECK(!cell.contains(QLatin1Char('\n')) && !cell.contains(QLatin1Char('\r')),
                       "no line break inside a cell");
        }
    }
    const QByteArray saved = EncodeTx1(rows);
    const TableRows reread = DecodeTx1(saved);
    FUZZ_CHECK(reread.size() == rows.size(), "the same number of rows after Save and Open");
    for (size_t i = 0; i < rows.size(); ++i) {
        FUZZ_CHECK(reread[i] == rows[i], "the same cells after Save and Open");
    }
    // And Save is stable: saving what was reread gives the very same bytes.
    FUZZ_CHECK(EncodeTx1(reread) == saved, "Save of the reread table gives the same bytes");
    return 0;
}

}  // namespace fuzz
