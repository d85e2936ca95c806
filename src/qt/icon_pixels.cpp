// Run by the build: turns the program's icon images into pixels the window takes as they are. A
// window system asks for every size of the icon when the window is first shown, and decoding the
// six images there took as long as creating all the other controls.
//
//   torvena_icon_pixels OUTPUT.cpp SIDE IMAGE.png [SIDE IMAGE.png ...]
//
// OUTPUT.cpp defines torvena::iconPixels(side): the image of that side as premultiplied 32-bit
// ARGB words (QImage::Format_ARGB32_Premultiplied), row by row; null for a side it does not hold.
#include <QFile>
#include <QImage>
#include <QString>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 4 || argc % 2 != 0) {
        std::fprintf(stderr, "usage: torvena_icon_pixels OUTPUT.cpp SIDE IMAGE.png [SIDE IMAGE.png ...]\n");
        return 2;
    }
    QByteArray out = "// Written by torvena_icon_pixels from the icon's images.\n#include <cstdint>\n\nnamespace {\n";
    QByteArray cases;
    for (int i = 2; i < argc; i += 2) {
        const int side = QString::fromLocal8Bit(argv[i]).toInt();
        const QImage image = QImage(QString::fromLocal8Bit(argv[i + 1])).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (side <= 0 || image.width() != side || image.height() != side) {
            std::fprintf(stderr, "torvena_icon_pixels: %s is not a %d-pixel square image\n", argv[i + 1], side);
            return 1;
        }
        out += "const std::uint32_t icon" + QByteArray::number(side) + "[] = {";
        for (int y = 0; y < side; ++y) {
            const auto* row = reinterpret_cast<const quint32*>(image.constScanLine(y));
            out += "\n";
            for (int x = 0; x < side; ++x)
                out += "0x" + QByteArray::number(row[x], 16) + ",";
        }
        out += "\n};\n";
        cases += "    case " + QByteArray::number(side) + ": return icon" + QByteArray::number(side) + ";\n";
    }
    out += "} // namespace\n\nnamespace torvena {\nconst std::uint32_t* iconPixels(int side)\n{\n    switch (side) {\n" +
           cases + "    }\n    return nullptr;\n}\n} // namespace torvena\n";
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size()) {
        std::fprintf(stderr, "torvena_icon_pixels: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
