// The three rules that find a cell's marks, side by side on the same texts: the colour
// of the grid and the workbook, the decoder's own form (row packing, analysis, history)
// and the chart's reading.
#include "common/CellMark.h"

#include <QTest>

// Puts each text of rules_data() through CellMarkOf, SplitThresholdMark and ChartNumberText and
// compares each result with a column of its own, because the three are expected to differ on
// unusual texts. decoderTexts() then builds cells from MarkText and requires the threshold marks
// to be found alike by all three. A change to one rule should therefore move its own columns and
// leave the others as they are.
Q_DECLARE_METATYPE(CellMark)

class TestCellMark : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rules_data();
    void rules();
    void decoderTexts();
};

void TestCellMark::rules_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<CellMark>("colour");  // CellMarkOf
    QTest::addColumn<QString>("number");   // SplitThresholdMark's number
    QTest::addColumn<CellMark>("suffix");  // SplitThresholdMark's mark
    QTest::addColumn<QString>("chart");    // ChartNumberText; "-" for none
    using M = CellMark;
    // clang-format off
    QTest::newRow("bare number") << "12,3" << M::None << "12,3" << M::None << "12,3";
    QTest::newRow("threshold 1") << "12,3 (Порог 1)" << M::Threshold1 << "12,3" << M::Threshold1 << "12,3";
    QTest::newRow("threshold 2") << "123.4 (Порог 2)" << M::Threshold2 << "123.4" << M::Threshold2 << "123.4";
    QTest::newRow("failure") << "Отказ" << M::Failure << "Отказ" << M::None << "-";
    // The colour takes the threshold before the failure, while the chart still refuses the cell
    // for its "Отказ".
    QTest::newRow("failure with a mark") << "Отказ (Порог 1)" << M::Threshold1 << "Отказ" << M::Threshold1 << "-";
    // The colour prefers threshold 1 wherever it stands, the split takes off just the last mark,
    // and the chart's text ends before the first.
    QTest::newRow("both, 2 last: yellow") << "1 (Порог 1) (Порог 2)" << M::Threshold1 << "1 (Порог 1)" << M::Threshold2 << "1";
    QTest::newRow("both, 1 last") << "1 (Порог 2) (Порог 1)" << M::Threshold1 << "1 (Порог 2)" << M::Threshold1 << "1";
    // The split needs the blank as part of the mark, so it leaves this text whole.
    QTest::newRow("no blank before the mark") << "12,5(Порог 1)" << M::Threshold1 << "12,5(Порог 1)" << M::None << "12,";
    QTest::newRow("no brackets") << "12,5 Порог 2" << M::Threshold2 << "12,5 Порог 2" << M::None << "";
    QTest::newRow("mark alone") << "(Порог 1)" << M::Threshold1 << "(Порог 1)" << M::None << "";
    // With its blank the text is nothing but a mark, so the number left is empty.
    QTest::newRow("mark alone with its blank") << " (Порог 1)" << M::Threshold1 << "" << M::Threshold1 << "";
    QTest::newRow("lower case") << "12 (порог 1)" << M::None << "12 (порог 1)" << M::None << "12 (порог 1)";
    QTest::newRow("text after the mark") << "12 (Порог 1)x" << M::Threshold1 << "12 (Порог 1)x" << M::None << "12";
    QTest::newRow("other Cyrillic text") << "толуол" << M::None << "толуол" << M::None << "толуол";
    // clang-format on
}

void TestCellMark::rules()
{
    QFETCH(QString, text);
    QFETCH(CellMark, colour);
    QFETCH(QString, number);
    QFETCH(CellMark, suffix);
    QFETCH(QString, chart);
    QCOMPARE(CellMarkOf(text), colour);
    const MarkedNumber split = SplitThresholdMark(text);
    QCOMPARE(split.number.toString(), number);
    QCOMPARE(split.mark, suffix);
    const std::optional<QStringView> charted = ChartNumberText(text);
    // Keeps a refused text ("-") apart from one accepted with nothing left in it (""), as for a
    // mark alone.
    QCOMPARE(charted ? charted->toString() : QStringLiteral("-"), chart);
}

// The texts the decoder writes are the ones every rule finds.
void TestCellMark::decoderTexts()
{
    // The leading blank belongs to the mark, as it follows a number; "Отказ" stands in place of
    // one and has none.
    QCOMPARE(QStringView(MarkText(CellMark::Threshold1)), u" (Порог 1)");
    QCOMPARE(QStringView(MarkText(CellMark::Threshold2)), u" (Порог 2)");
    QCOMPARE(QStringView(MarkText(CellMark::Failure)), u"Отказ");
    QVERIFY(MarkText(CellMark::None).empty());
    for (const CellMark mark : {CellMark::Threshold1, CellMark::Threshold2}) {
        const QString text = QStringLiteral("5,5") + QStringView(MarkText(mark)).toString();
        QCOMPARE(CellMarkOf(text), mark);
        QCOMPARE(SplitThresholdMark(text).mark, mark);
        QCOMPARE(ChartNumberText(text)->toString(), QStringLiteral("5,5"));
    }
    QCOMPARE(CellMarkOf(QStringView(MarkText(CellMark::Failure))), CellMark::Failure);
    QCOMPARE(CellMarkRgb(CellMark::None), 0u);
}

QTEST_APPLESS_MAIN(TestCellMark)
#include "test_cell_mark.moc"
