#pragma once
// The entry form's fonts, made for the window font size s (WinFontSize: 8 Normal, 10 Mellem,
// 12 Stor): "MS Sans Serif" (Liberation Sans on Linux) of 4 + s pixels for labels, inputs,
// buttons and marks, the same in bold for headings and "N" labels, and 6 + s pixels bold for the
// group titles and the start page's title.
#include <QFont>
#include <QFontMetrics>
#include <map>
#include <string>
#include <utility>

#include "app/form/form_layout.h"

namespace vurn {

enum class FormFontRole { Normal, Bold, Title };

QFont formFont(FormFontRole role, int fontSize);

// Measures texts in the form's normal and bold fonts of one font size. A layout asks for the same
// texts again and again (the mandatory mark "*" once a field, a run of digits for each input width),
// and each measurement shapes the text anew, so each text is measured once and its width kept for
// the measurer's life: one layout.
class FormTextMeasurer : public TextMeasurer {
public:
    explicit FormTextMeasurer(int fontSize);
    int textWidth(std::string_view cp1252, FontWeight weight) const override;

private:
    QFontMetrics normal_;
    QFontMetrics bold_;
    mutable std::map<std::pair<FontWeight, std::string>, int> measured_;
};

}  // namespace vurn
