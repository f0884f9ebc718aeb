/*
 * Wraps event delivery in a catch-all that turns an escaped exception into a message and reports
 * the event to Qt as not handled.
 */
#include "app/GuardedApplication.h"

#include <QMessageBox>
#include <exception>
#include <new>

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    showFailure = [](const QString& message) {
        QMessageBox::critical(activeWindow(), applicationDisplayName(), message);
    };
}

QString CurrentExceptionMessage()
{
    try {
        // Rethrows the exception in flight to sort it by type; with none in flight this would end
        // the program. bad_alloc is itself a std::exception, so it is caught first.
        throw;
    } catch (const std::bad_alloc&) {
        return QStringLiteral("Недостаточно памяти: команда не выполнена.");
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QString();
    }
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        const QString message = CurrentExceptionMessage();
        // With an empty showFailure the exception is dropped silently.
        if (showFailure)
            showFailure(message);
        return false;
    }
}
