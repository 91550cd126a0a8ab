// Writes the program's icon as a PNG file at build time: makeicon FILE SIZE
#include "logo.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: makeicon FILE SIZE\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    return kazuna::kazunaLogo(std::atoi(argv[2])).save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0
                                                                                               : 1;
}
