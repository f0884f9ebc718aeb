#include "common/CellMark.h"

namespace {

// The word of a mark, without the blank and brackets the decoder puts around it.
QStringView WordOf(CellMark mark)
{
    const std::u16string_view text = MarkText(mark);
    return mark == CellMark::Failure ? QStringView(text) : QStringView(text).sliced(2, text.size() - 3);
}

// "(" and the word.
QStringView OpenedWordOf(CellMark mark)
{
    const std::u16string_view text = MarkText(mark);
    return QStringView(text).sliced(1, text.size() - 2);
}

// Cuts the text before the blank that precedes the first "(" + word: the first p - 2
// characters, p the 1-based position of "(" + word.
QStringView CutBeforeMark(QStringView text, CellMark mark)
{
    if (!text.contains(WordOf(mark)))
        return text;
    const qsizetype at = text.indexOf(OpenedWordOf(mark));
    if (at < 0)
        return {};
    return at >= 1 ? text.left(at - 1) : QStringView();
}

bool IsAscii(QStringView text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

}  // namespace

CellMark CellMarkOf(QStringView text)
{
    for (const CellMark mark : {CellMark::Threshold1, CellMark::Threshold2, CellMark::Failure}) {
        if (text.contains(WordOf(mark)))
            return mark;
    }
    return CellMark::None;
}

std::uint32_t CellMarkRgb(CellMark mark)
{
    switch (mark) {
    case CellMark::Threshold1: return 0xFFFF00;
    case CellMark::Threshold2: return 0xFF0000;
    case CellMark::Failure: return 0xFF8000;
    case CellMark::None: break;
    }
    return 0;
}

MarkedNumber SplitThresholdMark(QStringView text)
{
    for (const CellMark mark : {CellMark::Threshold1, CellMark::Threshold2}) {
        const QStringView suffix(MarkText(mark));
        if (text.endsWith(suffix))
            return {text.chopped(suffix.size()), mark};
    }
    return {text, CellMark::None};
}

std::optional<QStringView> ChartNumberText(QStringView text)
{
    // The marks are Cyrillic words: a text of ASCII alone (most of a table) has none.
    if (IsAscii(text))
        return text;
    if (text.contains(WordOf(CellMark::Failure)))
        return std::nullopt;
    return CutBeforeMark(CutBeforeMark(text, CellMark::Threshold1), CellMark::Threshold2);
}
