// Draws the program's icons from the logo code: makeicon FOLDER SIZE... (run by tools/make-icons,
// whose output is kept in the tree). Each size goes to FOLDER/SIZExSIZE/apps/kazuna.png and the
// drawing as SVG to FOLDER/scalable/apps/kazuna.svg: the hicolor theme's layout, installed as it
// is.
#include "gui/shell/logo.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: makeicon FOLDER SIZE...\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    const QDir root(QString::fromLocal8Bit(argv[1]));
    for (int i = 2; i < argc; ++i) {
        const int size = QByteArray(argv[i]).toInt();
        const QString folder = QStringLiteral("%1x%1/apps").arg(size);
        if (size <= 0 || !root.mkpath(folder) ||
            !kazuna::kazunaLogo(size).save(root.filePath(folder + "/kazuna.png"), "PNG")) {
            std::fprintf(stderr, "makeicon: cannot write the %s px icon\n", argv[i]);
            return 1;
        }
    }
    QFile svg(root.filePath(QStringLiteral("scalable/apps/kazuna.svg")));
    if (!root.mkpath(QStringLiteral("scalable/apps")) || !svg.open(QIODevice::WriteOnly) ||
        svg.write(kazuna::kazunaLogoSvg()) < 0) {
        std::fprintf(stderr, "makeicon: cannot write the scalable icon\n");
        return 1;
    }
    return 0;
}
