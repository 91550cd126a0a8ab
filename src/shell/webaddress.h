#pragma once

#include <QDate>
#include <QString>

namespace kazuna {

// A page below the maker's home page. The home page address is meant to end with "/"; when a
// hand-typed one does not, the separator is put in rather than gluing the host to the path.
QString underHomePage(const QString& homePage, const QString& path);

// The archive of the draw data up to the given draw: "Data_" YYMMDD ".lzh", for the draw of
// 2002-08-22 "Data_020822.lzh". Empty for an invalid date.
QString dataArchiveName(QDate latestDraw);

// Where that archive is downloaded from: the home page, "dedi6data/", the archive's name. Empty
// for an invalid date.
QString dataArchiveAddress(const QString& homePage, QDate latestDraw);

// Whether an address may be handed to a browser: an http or https address with a host, or a file
// address. Anything else (no scheme, a leading "-" a browser would take for an option, a scheme
// that starts some other program) is refused.
bool isOpenableAddress(const QString& address);

// The help page shipped in the program's read-only folder; empty when that folder is unknown.
QString shippedHelpPath(const QString& shareFolder);

} // namespace kazuna
