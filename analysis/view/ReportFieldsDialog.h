#pragma once
// The report dialog's fields: operator, location and task, filled with what was last
// given (settings.ini, [Report]).
#include "analysis/report/ReportRecord.h"

#include <QDialog>

class QLineEdit;

namespace analysis {

class ReportFieldsDialog : public QDialog {
    Q_OBJECT
public:
    explicit ReportFieldsDialog(const ReportFields& fields, QWidget* parent = nullptr);
    ReportFields Fields() const;

private:
    QLineEdit* operator_;
    QLineEdit* location_;
    QLineEdit* task_;
};

}  // namespace analysis
