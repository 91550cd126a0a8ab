#pragma once

class QDialog;
class QWidget;

namespace kazuna {

class ProgramContext;

// The data check of the folder in a read-only report: one line per problem naming file and line,
// or that all is well. Not modal; it goes when closed.
QDialog* showDataCheck(ProgramContext& program, QWidget* parent);

// The backup generations of the folder to choose one from and put it back (asked first). The
// draw history and the purchase book read the files again, and the windows follow them.
QDialog* showBackupRestore(ProgramContext& program, QWidget* parent);

} // namespace kazuna
