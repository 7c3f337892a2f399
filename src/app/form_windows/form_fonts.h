#pragma once
// The entry form's fonts, made for the window font size s (WinFontSize: 8 Normal, 10 Mellem,
// 12 Stor): "MS Sans Serif" (Liberation Sans on Linux) of 4 + s pixels for labels, inputs,
// buttons and marks, the same in bold for headings and "N" labels, and 6 + s pixels bold for the
// group titles and the start page's title.
#include <QFont>
#include <QFontMetrics>

#include "app/form/form_layout.h"

namespace vurn {

enum class FormFontRole { Normal, Bold, Title };

QFont formFont(FormFontRole role, int fontSize);

// Measures texts in the form's normal and bold fonts of one font size.
class FormTextMeasurer : public TextMeasurer {
public:
    explicit FormTextMeasurer(int fontSize);
    int textWidth(std::string_view cp1252, FontWeight weight) const override;

private:
    QFontMetrics normal_;
    QFontMetrics bold_;
};

}  // namespace vurn
