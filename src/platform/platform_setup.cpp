#include "platform/platform_setup.h"

#include <QFont>

namespace vurn {

void setUpPlatform() {
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
}

}  // namespace vurn
