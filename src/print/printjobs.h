#pragma once

#include "printdocument.h"

#include <functional>

class QWidget;

namespace kazuna {

class Windows;

// The printer dialog, then one print job per chosen copy, each from a document built afresh for
// it. False when the user cancelled the dialog or a job failed; a failed job is reported and
// ends the copies.
bool printCopies(Windows& windows, QWidget* parent, const std::function<PrintDocument()>& build);

} // namespace kazuna
