#pragma once
// The window program's application object, and the guard every window and dialog
// connects its commands through. An exception that escapes a command
// handler does not end the program: it is shown in the error box and the event loop
// goes on, with the table, the chart and the log as the command left them (commands
// build their results aside and put them in place only when complete).
//
// Commands are connected through Guarded(), which catches at the command itself: an
// exception must not unwind through Qt's own frames (Qt is built without cleanups for
// them, so a guard or a lock on the way would be skipped). notify() is the last net for
// anything not connected that way.
#include <QApplication>

#include <functional>

class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // How a failure is shown; a critical message box unless replaced (tests).
    std::function<void(const QString& message)> showFailure;
};

// The message shown for the exception being handled (call inside a catch block).
QString CurrentExceptionMessage();

// Runs a command; an exception it throws is shown as a failure and goes no further.
void RunGuarded(const std::function<void()>& command);

// A slot for connect() that runs object->command(arguments of the signal) guarded.
template <class Object, class... Args>
auto Guarded(Object* object, void (Object::*command)(Args...))
{
    return [object, command](Args... args) { RunGuarded([&] { (object->*command)(args...); }); };
}

// A slot for connect() that runs command(arguments of the signal) guarded; Args are the
// arguments it takes.
template <class... Args, class Command>
auto Guarded(Command command)
{
    return [command](Args... args) { RunGuarded([&] { command(args...); }); };
}
