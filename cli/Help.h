#pragma once
// The help of gasarchive-cli and of each of its commands, kept in one place so that the
// texts agree with one another (and with the manual page, which a test compares).
// Russian is the source language; the English is the translation catalogue's.
#include <QString>

namespace cli {
// Prints the help of `command` on standard output: "" the program's, "history import"
// a subcommand's. An unknown command prints the program's.
void PrintHelp(const QString& command);
// Whether `command` ("history import" for a subcommand) has a help of its own.
bool HasHelp(const QString& command);
// A usage error: the reason (when there is one) and the command's usage lines on standard
// error, and where the whole help is. Returns the usage exit code.
int UsageError(const QString& command, const QString& reason = QString());
// "Использование:" and the usage lines alone, as the top of the help and of a usage error.
QString UsageText(const QString& command);
}  // namespace cli
