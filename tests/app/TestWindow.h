#pragma once
// The main window with the operator's dialogs answered by the test.
#include "app/TMainForm.h"

#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrinter>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>

#include <functional>

class TestWindow : public TMainForm {
public:
    QString nextFileName;                 // what the next file dialog "chooses" (empty: cancel)
    QString pdfOutput;                    // what the print dialog "chooses" (empty: cancel)
    QStringList errors;                   // messages that would have shown in the error box
    std::function<void(QDialog&)> modal;  // what happens while a dialog would be modal
    bool replaceAnswer = true;            // the operator's answer when asked to replace a file
    QStringList replaceQuestions;         // the files asked about, by a save dialog or the window

protected:
    QString RunFileDialog(QFileDialog& dialog) override
    {
        // As Qt's save dialog does: it asks before it takes the name of an existing file,
        // unless told not to, and "No" leaves nothing chosen.
        if (!nextFileName.isEmpty() && dialog.acceptMode() == QFileDialog::AcceptSave
            && !dialog.testOption(QFileDialog::DontConfirmOverwrite) && QFileInfo::exists(nextFileName)) {
            replaceQuestions.append(nextFileName);
            if (!replaceAnswer)
                return {};
        }
        return nextFileName;
    }
    bool ConfirmReplace(const QString& path) override
    {
        replaceQuestions.append(path);
        return replaceAnswer;
    }
    bool RunPrintDialog(QPrinter& printer) override
    {
        if (pdfOutput.isEmpty())
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfOutput);
        return true;
    }
    void ShowError(const QString& message) override { errors.append(message); }
    void ShowModal(QDialog& dialog) override
    {
        if (modal)
            modal(dialog);
    }
};

// A small table with each kind of concentration text: a bare number, a threshold
// mark, a failure; rows out of date order.
inline TableRows SampleRows()
{
    return {
        {"Дата", "Концентрация", "Компонент"},
        {"02.01.2015 10:00:00", "2,5", "ацетон"},
        {"01.01.2015 10:00:00", "12,3 (Порог 1)", "толуол"},
        {"01.01.2015 09:00:00", "Отказ", "пары ДТ"},
        {"01.01.2015 10:00:00", "1", "ацетон"},
    };
}

inline QStringList ConsoleLines(const TMainForm& form);
#include <QPlainTextEdit>
inline QStringList ConsoleLines(const TMainForm& form)
{
    return form.Console->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Waits (running the event loop) until the window's worker threads have all ended.
inline bool WaitForWorkers(const TMainForm& form, int timeoutMs = 60000)
{
    return QTest::qWaitFor([&] { return !form.WorkersRunning(); }, timeoutMs);
}
