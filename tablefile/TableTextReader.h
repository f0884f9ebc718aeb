#pragma once
// Reading a table file's text into rows as its bytes arrive, in pieces of any size, so
// that a file never has to be in memory whole: the ".tx1" rules (a row a line, the
// format's field scanning) and CSV (quoted fields may span lines). Both give three
// cells a row.
#include "common/TableRow.h"
#include "tablefile/TextCodec.h"

#include <QByteArrayView>

#include <functional>
#include <memory>

namespace tablefile {

enum class TextLayout { Tx1, Csv };

// Takes each row as it is read; false stops the reading.
using RowSink = std::function<bool(TableRow&)>;

class TableTextReader {
public:
    // Equal texts of a column may share one string: worth it for rows that are kept,
    // a waste for rows passed on one at a time.
    enum class Sharing { Shared, None };

    // The encoding is the whole file's (DetectEncoding, EncodingDetector); its mark is
    // skipped as the first bytes arrive.
    TableTextReader(TextLayout layout, DetectedEncoding encoding, Sharing sharing = Sharing::Shared);
    ~TableTextReader();
    TableTextReader(const TableTextReader&) = delete;
    TableTextReader& operator=(const TableTextReader&) = delete;

    // The next piece of the file. False when the sink stopped the reading.
    bool Feed(QByteArrayView piece, const RowSink& sink);
    // The end of the file: the last row when the text does not end with a line end.
    bool Finish(const RowSink& sink);

    class Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// The rows of a whole text at once.
TableRows ReadTableText(TextLayout layout, QByteArrayView bytes);

}  // namespace tablefile
