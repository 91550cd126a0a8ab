#include "gui/shell/logo.h"

#include <QFile>
#include <QImage>
#include <QTest>

using namespace kazuna;

namespace {
QString iconFolder() {
    return QStringLiteral(KAZUNA_SOURCE_DIR "/resources/icons/hicolor");
}
} // namespace

// The installed icons are files kept in the tree, drawn once by tools/make-icons from the logo
// code the windows use. A logo changed without drawing them again would give the menu another
// picture than the program's own windows.
class TstIcons : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pngMatchesTheLogo_data() {
        QTest::addColumn<int>("size");
        for (int size : {48, 64, 128, 256})
            QTest::addRow("%dpx", size) << size;
    }
    void pngMatchesTheLogo() {
        QFETCH(int, size);
        const QString path = iconFolder() + QStringLiteral("/%1x%1/apps/kazuna.png").arg(size);
        const QImage stored(path);
        QVERIFY2(!stored.isNull(), qPrintable(path + " cannot be read"));
        QCOMPARE(stored.size(), QSize(size, size));
        QVERIFY2(stored.convertToFormat(QImage::Format_ARGB32) ==
                     kazunaLogo(size).convertToFormat(QImage::Format_ARGB32),
                 "the icon differs from the logo: run tools/make-icons and commit its output");
    }
    void svgMatchesTheLogo() {
        QFile svg(iconFolder() + QStringLiteral("/scalable/apps/kazuna.svg"));
        QVERIFY(svg.open(QIODevice::ReadOnly));
        QVERIFY2(svg.readAll() == kazunaLogoSvg(),
                 "the icon differs from the logo: run tools/make-icons and commit its output");
    }
};

QTEST_MAIN(TstIcons)
#include "tst_icons.moc"
