#include "platform/program_icon.h"

#include <QFile>
#include <QString>

namespace vurn {

QIcon programIcon(std::string_view iconName) {
    const QString path = QStringLiteral(":/icons/") +
                         QString::fromLatin1(iconName.data(), static_cast<qsizetype>(iconName.size())) +
                         QStringLiteral(".png");
    return QFile::exists(path) ? QIcon(path) : QIcon();
}

}  // namespace vurn
