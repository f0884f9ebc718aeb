#pragma once
// The window program's application object. An exception that escapes a command
// handler does not end the program: it is shown in the error box and the event loop
// goes on, with the table, the chart and the log as the command left them (commands
// build their results aside and put them in place only when complete).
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
