/*
 * Turns bytes in memory into rows through ReadTableText, fixing the layout to Tx1.
 */
#include "tablefile/Tx1Reader.h"

#include "tablefile/TableTextReader.h"

namespace tablefile {

TableRows ReadTx1Rows(QByteArrayView bytes) { return ReadTableText(TextLayout::Tx1, bytes); }

}  // namespace tablefile
