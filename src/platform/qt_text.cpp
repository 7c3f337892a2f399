#include "platform/qt_text.h"

#include "core/cp1252.h"

namespace vurn {

QString toQString(std::string_view cp1252) {
    QString out;
    out.reserve(static_cast<qsizetype>(cp1252.size()));
    for (const char c : cp1252) out.append(QChar(static_cast<char16_t>(cp1252ToUnicode(static_cast<unsigned char>(c)))));
    return out;
}

std::string fromQString(const QString& text) {
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (const QChar ch : text) {
        const auto byte = unicodeToCp1252(ch.unicode());
        out += byte ? static_cast<char>(*byte) : '?';
    }
    return out;
}

QString shownLineBreaks(const QString& stored) {
    QString shown = stored;
    return shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

QString storedLineBreaks(const QString& shown) {
    QString stored = shownLineBreaks(shown);
    return stored.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

}  // namespace vurn
