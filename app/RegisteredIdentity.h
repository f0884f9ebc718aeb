#pragma once
// Who the analysis window's report says the instrument is: the instrument downloads go
// to ([History] Instrument, else the label), with the model, serial number and
// calibration the instrument registry in the history keeps for it.
#include "analysis/report/ReportRecord.h"

analysis::ReportIdentity RegisteredIdentity();
