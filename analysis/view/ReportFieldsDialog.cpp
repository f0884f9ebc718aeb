/*
 * Lays out three text fields, filled from the given ReportFields, above OK and Cancel, and hands
 * the edited texts back through Fields(); the buttons only close the dialog with a result, so it
 * is for the caller to decide from that result whether to read them.
 */
#include "analysis/view/ReportFieldsDialog.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>

namespace analysis {

ReportFieldsDialog::ReportFieldsDialog(const ReportFields& fields, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QCoreApplication::translate("AnalysisWindow", "Отчёт"));
    auto* form = new QFormLayout(this);
    operator_ = new QLineEdit(fields.operatorName, this);
    location_ = new QLineEdit(fields.location, this);
    task_ = new QLineEdit(fields.task, this);
    for (QLineEdit* edit : {operator_, location_, task_})
        edit->setMinimumWidth(320);
    form->addRow(QCoreApplication::translate("AnalysisWindow", "Оператор:"), operator_);
    form->addRow(QCoreApplication::translate("AnalysisWindow", "Место измерений:"), location_);
    form->addRow(QCoreApplication::translate("AnalysisWindow", "Задание:"), task_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// Whitespace is stripped at the ends and collapsed inside, so "  Hall   2 " comes back as "Hall 2"
// and a field of spaces alone comes back empty.
ReportFields ReportFieldsDialog::Fields() const
{
    return {operator_->text().simplified(), location_->text().simplified(), task_->text().simplified()};
}

}  // namespace analysis
