#pragma once

#include "core/print/printdocument.h"
#include "core/print/printout.h"

#include <functional>

class QWidget;

namespace kazuna {

class ProgramContext;

// The printer dialog, then one print job per chosen copy, each from a document built afresh for
// it. False when the user cancelled the dialog or a job failed; a failed job is reported and
// ends the copies.
bool printCopies(ProgramContext& program, QWidget* parent,
                 const std::function<PrintDocument()>& build);

// The purchase book's printout from its current card, with the print options as `choice`
// gives them when each copy is built. False as for printCopies.
bool printPurchases(ProgramContext& program, QWidget* parent,
                    const std::function<PrintChoice()>& choice);
// The same printout as the preview box shows it.
QString purchasePreview(ProgramContext& program, const PrintChoice& choice);

// The draw history's printout, its shown rows being the five draws up to `listEnd` as the draw
// results window lists them (none when fewer than five are listed). False as for printCopies.
bool printDraws(ProgramContext& program, QWidget* parent, int listEnd,
                const std::function<PrintChoice()>& choice);
QString drawPreview(ProgramContext& program, int listEnd, const PrintChoice& choice);

} // namespace kazuna
