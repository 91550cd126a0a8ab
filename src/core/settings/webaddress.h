#pragma once

#include <QString>

namespace kazuna {

// Whether an address may be handed to a browser: an http or https address with a host, or a file
// address. Anything else (no scheme, a leading "-" a browser would take for an option, a scheme
// that starts some other program) is refused.
bool isOpenableAddress(const QString& address);

// The help page shipped in the program's read-only folder; empty when that folder is unknown.
QString shippedHelpPath(const QString& shareFolder);

} // namespace kazuna
