// The program's icon: the PNGs that the window and the icon theme use are the renderings of the
// drawings, at the sizes their names give; after a change to a drawing, render-icons.sh brings
// them up to date and this test says when that was forgotten.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace {

const QString packaging = QStringLiteral(TORVENA_PACKAGING_DIR);
constexpr int sizes[] = {16, 32, 48, 64, 128, 256};

QString iconName(int size)
{
    return QStringLiteral("torvena-%1.png").arg(size);
}

TEST(Icon, EachPngIsTheSizeItsNameGivesAndHasATransparentSurround)
{
    for (int size : sizes) {
        SCOPED_TRACE(size);
        const QImage image(packaging + QStringLiteral("/icons/") + iconName(size));
        ASSERT_FALSE(image.isNull()) << "cannot read " << iconName(size).toStdString();
        EXPECT_EQ(image.size(), QSize(size, size));
        ASSERT_TRUE(image.hasAlphaChannel());
        // The emblem is wider than high: its top left corner shows the panel behind it.
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(image.pixel(size / 2, size / 2)), 255) << "the middle of the emblem is opaque";
    }
}

TEST(Icon, PngsAreTheRenderingsOfTheDrawings)
{
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    QProcess render;
    render.start(QStringLiteral("bash"), {packaging + QStringLiteral("/render-icons.sh"), out.path()});
    ASSERT_TRUE(render.waitForFinished(60000));
    ASSERT_EQ(render.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(render.exitCode(), 0) << render.readAllStandardError().toStdString();

    for (int size : sizes) {
        SCOPED_TRACE(size);
        const QImage fresh = QImage(out.filePath(iconName(size))).convertToFormat(QImage::Format_ARGB32);
        const QImage kept =
            QImage(packaging + QStringLiteral("/icons/") + iconName(size)).convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(fresh.isNull());
        EXPECT_TRUE(fresh == kept) << iconName(size).toStdString()
                                   << " differs from its drawing: run packaging/render-icons.sh";
    }
}

} // namespace
