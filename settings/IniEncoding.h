#pragma once
// Bytes of settings.ini to text and back.
//
// Written in windows-1251 without a byte-order mark, the Cyrillic code page, so the
// file moves between Windows and Linux installations. A value windows-1251 cannot hold
// (typed by hand in a UTF-8 editor) would be lost, so such a file is written as UTF-8
// with a byte-order mark instead. Read: a byte-order mark decides (UTF-8, UTF-16);
// without one, bytes that are valid UTF-8 with a non-ASCII byte are UTF-8, anything
// else windows-1251.
#include <QByteArray>
#include <QString>

namespace ini {
QString DecodeFileBytes(const QByteArray& bytes);
QByteArray EncodeFileText(const QString& text);
}  // namespace ini
