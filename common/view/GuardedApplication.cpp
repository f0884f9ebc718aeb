/*
 * Stops exceptions at two places, around a single command in RunGuarded and around event delivery
 * in notify, and hands the message to ShowFailure, which uses the application's replaceable
 * handler or, under another kind of application object, a message box.
 */
#include "common/view/GuardedApplication.h"

#include <QCoreApplication>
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
    // Rethrowing recovers the exception's type; with none being handled, throw would end the
    // program. bad_alloc has to be caught before its base, std::exception.
    try {
        throw;
    } catch (const std::bad_alloc&) {
        return QCoreApplication::translate("GuardedApplication", "Недостаточно памяти: команда не выполнена.");
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QString();
    }
}

namespace {
void ShowFailure(const QString& message)
{
    if (auto* app = dynamic_cast<GuardedApplication*>(QCoreApplication::instance())) {
        if (app->showFailure)
            app->showFailure(message);
    } else {
        QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationDisplayName(), message);
    }
}
}  // namespace

void RunGuarded(const std::function<void()>& command)
{
    try {
        command();
    } catch (...) {
        ShowFailure(CurrentExceptionMessage());
    }
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowFailure(CurrentExceptionMessage());
        // Reports the event as not handled.
        return false;
    }
}
