#include "platform/program_icon.h"

#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QString>

namespace vurn {

QIcon programIcon(std::string_view iconName) {
    const QString path = QStringLiteral(":/icons/") +
                         QString::fromLatin1(iconName.data(), static_cast<qsizetype>(iconName.size())) +
                         QStringLiteral(".png");
    // Read as the PNG it is, by the reader built into Qt: a reader left to find the format
    // itself first loads every image format plugin there is (and their libraries, the JPEG one
    // among them) to ask each whether it reads the file, which holds up the first drawing.
    QImageReader reader(path, "PNG");
    reader.setAutoDetectImageFormat(false);
    const QImage picture = reader.read();
    return picture.isNull() ? QIcon() : QIcon(QPixmap::fromImage(picture));
}

}  // namespace vurn
