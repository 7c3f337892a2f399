#include "app/form_windows/form_fonts.h"

#include "platform/qt_text.h"

namespace vurn {

QFont formFont(FormFontRole role, int fontSize) {
    QFont font(QStringLiteral("MS Sans Serif"));
    const int s = usableFontSize(fontSize);
    font.setPixelSize(role == FormFontRole::Title ? 6 + s : 4 + s);
    font.setWeight(role == FormFontRole::Normal ? QFont::Normal : QFont::Bold);
    return font;
}

FormTextMeasurer::FormTextMeasurer(int fontSize)
    : normal_(formFont(FormFontRole::Normal, fontSize)), bold_(formFont(FormFontRole::Bold, fontSize)) {}

int FormTextMeasurer::textWidth(std::string_view cp1252, FontWeight weight) const {
    std::pair<FontWeight, std::string> key{weight, std::string(cp1252)};
    if (const auto known = measured_.find(key); known != measured_.end()) return known->second;
    const int width = (weight == FontWeight::Bold ? bold_ : normal_).horizontalAdvance(toQString(cp1252));
    measured_.emplace(std::move(key), width);
    return width;
}

}  // namespace vurn
