// The layout arithmetic of the entry form: layout codes, positions, headings, frames, labels,
// input windows, marks and buttons, on small definitions with fixed text metrics.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/definition/definition_reader.h"
#include "app/form/form_layout.h"
#include "app/form/layout_code.h"
#include "app/form_fixture.h"
#include "support/temp_folder.h"

namespace vurn {
namespace {

using test::FieldLine;
using test::FixedMetrics;
using test::FormFixture;

GroupLayout layOut(FormFixture& form, int group, int width = 800, int fontSize = 8) {
    int carry = 0;
    return layOutGroup(form.definition(), group, {width, 600, fontSize}, FixedMetrics(), carry);
}

GroupLayout layOutOne(const std::vector<FieldLine>& fields, int width = 800, int fontSize = 8) {
    FormFixture form;
    form.addGroup("Husstande", fields);
    return layOut(form, 1, width, fontSize);
}

const std::string kLayoutWarning = "Layout fejl i definitionsfilen - label:";

TEST(FormLayout, WorkedExampleAtFontSize8AndWidth800) {
    const GroupLayout g = layOutOne({{"Navn", "   1 120  50"}, {"Alder", ""}, {"Sted", "   2 100 100"}});
    EXPECT_EQ(g.pane, (PixelRect{1, 1, 798, 522}));
    EXPECT_EQ(g.field(1).label, (PixelRect{20, 30, 120, 20}));
    EXPECT_EQ(g.field(1).inputX, 140);
    EXPECT_EQ(g.field(1).input.rect, (PixelRect{140, 30, 64, 18}));
    EXPECT_EQ(g.field(2).label, (PixelRect{20, 50, 120, 20}));
    EXPECT_EQ(g.field(3).label, (PixelRect{410, 30, 100, 20}));
    EXPECT_EQ(g.field(3).inputX, 510);
    EXPECT_TRUE(g.warnings.empty());
}

TEST(FormLayout, EachKindOfLayoutCodePlacesItsField) {
    const FieldLine first{"A", "   1 100  50"};
    struct Case {
        const char* name;
        std::vector<FieldLine> fields;
        int x, y, inputX;  // of the last field
        int fontSize = 8;
        std::size_t warnings = 0;
    };
    const Case cases[] = {
        {"blank code: one row below", {first, {"B", ""}}, 20, 50, 120},
        {"column 2 starts at the right edge before it", {first, {"B", "   2 100 100"}}, 410, 30, 510},
        {"column 1 starts a block below everything",
         {first, {"B", "   2 100 100"}, {"C", ""}, {"D", "   1 100 100"}}, 20, 70, 120},
        {"+ sits on the previous row, right of its edge", {first, {"B", "   0  50  75+   15"}}, 435, 30, 485},
        {"- goes under the field two places back",
         {first, {"B", "   0  50  75+    0"}, {"C", "            -"}}, 20, 50, 70},
        {"-- goes under the field three places back",
         {first, {"B", ""}, {"C", "   0  50  75+    0"}, {"D", "            --"}}, 20, 70, 70},
        {"--- before field 1 takes field 1",
         {first, {"B", "   0  50  75+    0"}, {"C", "            ---"}}, 20, 50, 70},
        {"- on field 2 takes field 1", {first, {"B", "            -"}}, 20, 50, 120},
        {"a multi-line field is as tall as its M code",
         {{"A", "   1 100  96M   40Rediger"}, {"B", "            K"}}, 20, 70, 120},
        {"a blank code under a multi-line field goes below it",
         {{"A", "   1 100  96M   40Rediger"}, {"B", ""}}, 20, 70, 120},
        {"usynlig keeps the place of the field before it", {first, {"B", "usynlig"}, {"C", ""}}, 20, 50, 120},
        {"usynlig on field 1 keeps field 1's place", {{"A", "usynlig"}, {"B", ""}}, 20, 50, 170},
        {"a column without a start begins at the page's left", {first, {"B", "9999 100 100"}}, 10, 30, 110},
        {"Invisible keeps the place of the field before it",
         {first, {"B", "            Invisible"}, {"C", ""}}, 20, 50, 120},
        {"font size 10: rows of 24, label widths scaled", {{"A", "   1 120  50"}, {"B", ""}}, 20, 54, 170, 10},
        {"an impossible font size is kept to the largest", {{"A", "   1 120  50"}, {"B", ""}}, 20, 82, 380, 100000},
        {"a negative column is reported and goes on below", {first, {"B", "  -1 100  50"}}, 20, 50, 120, 8, 1},
        {"unreadable numbers are reported and read as 0", {first, {"B", " x1  100  50"}}, 20, 50, 120, 8, 1},
        {"an unreadable + offset is reported and reads as 0", {first, {"B", "   0  50  75+   x5"}}, 420, 30, 470, 8, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GroupLayout g = layOutOne(c.fields, 800, c.fontSize);
        const FieldLayout& last = g.fields.back();
        EXPECT_EQ(last.x, c.x);
        EXPECT_EQ(last.y, c.y);
        EXPECT_EQ(last.inputX, c.inputX);
        ASSERT_EQ(g.warnings.size(), c.warnings);
        if (c.warnings > 0) {
            EXPECT_EQ(g.warnings[0], kLayoutWarning + c.fields.back().label);
        }
    }
}

TEST(FormLayout, HiddenFieldsGetNoVisibleWindows) {
    const GroupLayout g = layOutOne({{"A", "   1 100  50"}, {"Skjult", "usynlig"}, {"Væk", "            Invisible"}});
    EXPECT_FALSE(g.field(2).label);
    EXPECT_EQ(g.field(2).input.kind, InputKind::Hidden);  // keeps the field's value, never shown
    EXPECT_EQ(g.field(2).input.controlId, fieldControlId(1, 2));
    EXPECT_FALSE(g.field(3).label);
    EXPECT_EQ(g.field(3).input.kind, InputKind::None);
    EXPECT_FALSE(g.field(3).button);
}

TEST(FormLayout, FramesOpenAtRAndCloseAtTheNextRowStartOrTheGroupEnd) {
    // A frame round column 2, closed by the next block: the field above the close gets 10 more.
    const GroupLayout columns = layOutOne(
        {{"A", "   1 100  50"}, {"B", "   2 100  96R"}, {"C", ""}, {"D", "   1 100  96"}, {"E", ""}});
    EXPECT_EQ(columns.field(4).frame, (PixelRect{405, 37, 363, 37}));
    EXPECT_EQ(columns.field(3).rowHeight, 30);
    EXPECT_EQ(columns.field(4).y, 84);
    EXPECT_EQ(columns.field(5).y, 104);
    EXPECT_FALSE(columns.endFrame);

    // An "R" closes the open frame and opens the next; the field moves 10 pixels down; the last
    // frame closes at the group's end.
    const GroupLayout rows = layOutOne({{"A", "   1 100  50"}, {"B", "            R"}, {"C", "            R"}});
    EXPECT_EQ(rows.field(3).frame, (PixelRect{15, 57, 385, 17}));
    EXPECT_EQ(rows.field(3).y, 80);
    EXPECT_EQ(rows.endFrame, (PixelRect{15, 87, 385, 17}));
}

TEST(FormLayout, HeadingsAndSubHeadingsComeFromTheLabels) {
    const GroupLayout g = layOutOne({{"F\xF8" "dt:dato:", "   1 100  96"},
                                     {"F\xF8" "dt:sted", ""},
                                     {"Obs: se note", ""},
                                     {"Navn", ""},
                                     {"Far; navn:", ""},
                                     {"Far;alder:", ""}});
    ASSERT_TRUE(g.field(1).heading);
    EXPECT_EQ(*g.field(1).heading, (PixelRect{20, 40, 250, 20}));
    EXPECT_EQ(g.field(1).headingText, "F\xF8" "dt:");
    EXPECT_EQ(g.field(1).y, 60);
    EXPECT_EQ(g.field(1).labelText, "dato");
    EXPECT_EQ(g.field(1).label, (PixelRect{30, 60, 90, 20}));
    EXPECT_FALSE(g.field(2).heading);  // the same heading goes on
    EXPECT_EQ(g.field(2).labelText, "sted");
    EXPECT_EQ(g.field(2).label->x, 30);
    EXPECT_FALSE(g.field(3).heading);  // one colon and free text: shown whole
    EXPECT_EQ(g.field(3).labelText, "Obs: se note");
    EXPECT_EQ(g.field(4).y, 130);      // half a step after the heading ends
    EXPECT_EQ(g.field(4).label->x, 20);
    EXPECT_EQ(g.field(5).labelText, "Far navn");  // a sub-heading starts
    EXPECT_EQ(g.field(5).label->x, 20);
    EXPECT_EQ(g.field(6).labelText, "alder");     // under it, indented
    EXPECT_EQ(g.field(6).label, (PixelRect{40, 170, 80, 20}));
}

TEST(FormLayout, ALabelTooWideForItsColumnMovesOnlyItsOwnInput) {
    const GroupLayout g = layOutOne({{"A", "   1  50  50"}, {"En meget lang ledetekst", ""}, {"B", ""},
                                     {"Fed og lang ledetekst", "            N"}});
    // the label's text, a gap of 4 and the s = 8 pixels of an obligatory field's "*"
    EXPECT_EQ(g.field(2).label, (PixelRect{20, 50, 23 * 6 + 4 + 8, 20}));
    EXPECT_EQ(g.field(2).inputX, 20 + 23 * 6 + 4 + 8);
    EXPECT_EQ(g.field(3).inputX, 70);
    EXPECT_TRUE(g.field(4).labelBold);
    EXPECT_EQ(g.field(4).inputX, 20 + 21 * 7 + 4 + 8);
    for (int f = 1; f <= 4; ++f) EXPECT_LE(g.field(f).label->right(), g.field(f).inputX);
}

TEST(FormLayout, APageNarrowerThanTheCodesAllowStillGivesEveryInputRoom) {
    const GroupLayout g = layOutOne({{"A", "   1 150  50", 15, "Dato"}, {"B", "", 4, "Tal"}, {"C", "", 20}}, 300);
    EXPECT_EQ(g.field(1).input.rect.width, 70);
    EXPECT_EQ(g.field(2).input.rect.width, 50);
    EXPECT_EQ(g.field(3).input.rect.width, 50);
}

TEST(FormLayout, ShortInputsShowTheirCharacters) {
    // Length x font size is too narrow for one or two characters inside an edit's frame.
    const GroupLayout g = layOutOne({{"A", "   1 100  96", 1}, {"B", "", 2}, {"C", "", 40}});
    EXPECT_EQ(g.field(1).input.rect.width, 6 + 8);
    EXPECT_EQ(g.field(2).input.rect.width, 12 + 8);
    EXPECT_EQ(g.field(3).input.rect.width, 320);
}

// Text metrics in which some capitals are wider than the rest, as in a proportional font.
class WideCapitalsMetrics : public TextMeasurer {
public:
    int textWidth(std::string_view text, FontWeight) const override {
        int width = 0;
        for (const char c : text) width += c == 'W' || c == '\xC6' ? 12 : c == 'M' ? 9 : 6;
        return width;
    }
};

TEST(FormLayout, AUserIdShowsSixOfTheWidestIdCharactersAndACountFourDigits) {
    struct Case {
        const char* keyword;
        int length;
        const char* layoutCode;
        int width;
    };
    const Case cases[] = {
        {"UserID", 6, "   1 150  96", 6 * 12 + 8},  // rather than 6 x 8 for six average characters
        {"CorrID", 6, "   1 150  96", 6 * 12 + 8},
        {"UserID", 4, "   1 150  96", 4 * 12 + 8},
        {"UserID", 6, "   1 150  30", 60},           // never past the field's right edge (240 - 10 - 170)
        {"Navn", 6, "   1 150  96", 6 * 8},          // other fields as before
        {"X-nr", 2, "   1 150  96", 4 * 6 + 8},      // a count of linked records: four digits
        {"X+nr", 2, "   1 150  96", 4 * 6 + 8},
        {"X+ref", 2, "   1 150  96", 2 * 6 + 8},
    };
    for (const Case& c : cases) {
        FormFixture form;
        form.addGroup("Brugere", {{"Bruger-id", c.layoutCode, c.length, "", c.keyword}});
        int carry = 0;
        const GroupLayout g = layOutGroup(form.definition(), 1, {800, 600, 8}, WideCapitalsMetrics(), carry);
        EXPECT_EQ(g.field(1).input.rect.width, c.width) << c.keyword << " " << c.length << " " << c.layoutCode;
    }
}

TEST(FormLayout, SixtyFieldsOnOnePage) {
    std::vector<FieldLine> fields{{"Felt 1", "   1 100  96"}};
    for (int f = 2; f <= kMaxFields; ++f) fields.push_back({"Felt " + std::to_string(f), ""});
    const GroupLayout g = layOutOne(fields);
    ASSERT_EQ(g.fields.size(), 60u);
    for (int f = 1; f <= kMaxFields; ++f) {
        EXPECT_EQ(g.field(f).y, 30 + 20 * (f - 1));
        EXPECT_EQ(g.field(f).input.kind, InputKind::Edit);
        EXPECT_EQ(g.field(f).input.controlId, 5060 + f);
    }
}

TEST(FormLayout, InputWindowByKeywordAndCodeLetter) {
    struct Case {
        const char* keyword;
        const char* code;
        InputKind kind;
        bool carriesId;
        bool marked;  // the field is obligatory: does it get its "*"?
        int height = 18;
    };
    const Case cases[] = {
        {"X+ref", "            PVis", InputKind::CentredBox, false, false},
        {"Version_def", "", InputKind::Box, false, false},
        {"Eksporttidspunkt", "", InputKind::Box, false, false},
        {"Herred", "            K", InputKind::Box, false, false},
        {"Kildebem", "            M   40", InputKind::Box, false, true, 38},
        {"Kildebem", "            M   40Rediger", InputKind::MultiLineEdit, true, true, 38},
        {"Sti", "", InputKind::Box, true, true},
        {"Dele", "", InputKind::Box, true, true},
        {"Skema Land K\xF8" "bstad", "", InputKind::Box, true, true},
        {"Import source", "", InputKind::Box, true, true},
        {"Import bem", "", InputKind::LinesBox, true, true, 38},  // the import's log: two rows
        {"Importbem", "", InputKind::Edit, true, true},
        {"Nr Autogenereres", "", InputKind::CentredBox, true, true},
        {"Huskes", "", InputKind::Edit, true, true},
        {"", "            BUdskriv", InputKind::None, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.keyword) + " / " + c.code);
        FormFixture form;
        form.addGroup("Hovedvinduet", {{"A", "   1 100  96"}});
        form.addGroup("Personer", {{"A", "   1 100  96"}, {"Felt", c.code, 8, "", c.keyword, "Ja"}});
        const GroupLayout g = layOut(form, 2);
        const FieldLayout& field = g.field(2);
        EXPECT_EQ(field.input.kind, c.kind);
        EXPECT_EQ(field.input.controlId, c.carriesId ? fieldControlId(2, 2) : 0);
        EXPECT_EQ(field.input.rect.height, c.height);
        EXPECT_EQ(field.mark.has_value(), c.marked);
    }
}

TEST(FormLayout, Group1ObligatoryFieldsAreReadOnlyBoxesAndZrvGetsItsBox) {
    FormFixture form;
    form.addGroup("Hovedvinduet",
                  {{"Indtastningsnr.", "   1 150  48", 8, "", "ZRV", "Ja"}, {"Sogn", "", 40, "", "Sogn", "Ja"}, {"Amt", ""}});
    const GroupLayout g = layOut(form, 1);
    EXPECT_EQ(g.field(1).input.kind, InputKind::Box);
    EXPECT_EQ(g.field(1).input.text, " -ZRV-");
    EXPECT_EQ(g.field(1).input.rect, (PixelRect{170, 30, 64, 18}));
    EXPECT_FALSE(g.field(1).mark);
    EXPECT_EQ(g.field(2).input.kind, InputKind::Box);
    EXPECT_EQ(g.field(2).input.controlId, 0);
    EXPECT_FALSE(g.field(2).mark);
    EXPECT_EQ(g.field(3).input.kind, InputKind::Edit);
}

TEST(FormLayout, ButtonsOfTheCodeLetters) {
    FormFixture form;
    form.addGroup("Personer", {{"A", "   1 100  50PVis"},
                               {"B", "            PGennemse dokumenter"},
                               {"C", "            P80V\xE6" "lg"},
                               {"D", "            P80        V\xE6" "lg"},
                               {"E", "            CAO"},
                               {"F", "            CVis"},
                               {"G", "            L   5   6Vis liste"},
                               {"H", "            M   40Rediger"},
                               {"I", "            BUdskriv"}});
    const GroupLayout g = layOut(form, 1);
    const FieldLayout& a = g.field(1);
    EXPECT_EQ(a.button->rect, (PixelRect{a.inputX + 64 + 5, a.y, 60, 20}));
    EXPECT_EQ(a.buttonKind, ' ');
    EXPECT_FALSE(a.button->tabStop);
    EXPECT_EQ(g.field(2).button->rect.width, 19 * 6 + 12);  // never narrower than its caption
    EXPECT_EQ(g.field(3).button->rect.width, 80);
    EXPECT_EQ(g.field(3).button->caption, "V\xE6lg");
    EXPECT_EQ(g.field(4).button->rect.width, 80);
    EXPECT_EQ(g.field(4).button->caption, "V\xE6lg");
    EXPECT_EQ(g.field(5).buttonKind, 'A');
    EXPECT_EQ(g.field(6).buttonKind, 'E');
    const FieldLayout& l = g.field(7);
    EXPECT_EQ(g.L1, 5);
    EXPECT_EQ(g.L2, 6);
    EXPECT_EQ(l.buttonKind, 'L');
    EXPECT_EQ(l.button->rect, (PixelRect{(3 * (l.inputX + 64) + 390 + 20) / 4, l.y, 9 * 8 + 10, 20}));
    EXPECT_TRUE(l.button->tabStop);
    const FieldLayout& m = g.field(8);
    EXPECT_EQ(m.button->rect, (PixelRect{m.inputX - 61 - 10, m.y + 16, 61, 20}));
    EXPECT_EQ(m.buttonKind, 'E');
    const FieldLayout& b = g.field(9);
    EXPECT_EQ(b.button->rect, (PixelRect{714, b.y, 60, 20}));
    EXPECT_EQ(b.buttonKind, 'B');
    EXPECT_EQ(b.input.kind, InputKind::None);
    EXPECT_EQ(g.linkCaptionFromButton, "Udskriv");
    // A "P" button widens its column: the next column starts 60 pixels further right.
    const GroupLayout widened = layOutOne({{"A", "   1 100  50PVis"}, {"B", "   2 100  96"}});
    EXPECT_EQ(widened.field(2).x, 400 + 60 + 10);
}

TEST(FormLayout, AButtonRightOfAFullWidthInputStaysOnThePage) {
    const GroupLayout g = layOutOne({{"Billede", "   1 100  96CAO", 200}});
    const FieldLayout& f = g.field(1);
    EXPECT_LE(f.button->rect.right(), g.pane.width - 8);
    EXPECT_EQ(f.button->rect.x, f.input.rect.right() + 5);
}

// Households (group 1, with the fields given) linked to persons (group 2), and a documentation page.
FormFixture linkedHouseholds(const std::vector<FieldLine>& householdFields, const std::string& caption) {
    FormFixture form;
    form.addGroup("Husstande", householdFields);
    form.addGroup("Personer", {{"A", "   1 100  48"}});
    form.link(1, 2, caption, "&Husstande");
    form.addDocumentationGroup({{"A", "   1 100  48"}});
    return form;
}

TEST(FormLayout, AnInputGivesWayToTheLinkButton) {
    FormFixture form = linkedHouseholds({{"A", "   1 100  48"}, {"Stednavn", "   2 100  96", 60}}, "&Personer");
    const GroupLayout g = layOut(form, 1);
    ASSERT_TRUE(g.linkButton);
    EXPECT_EQ(g.field(2).input.rect.right(), g.linkButton->rect.x - 5);
}

TEST(FormLayout, ALinkButtonThatWouldSqueezeAnInputStandsInTheTitleRow) {
    FormFixture form = linkedHouseholds({{"A", "   1 100  80"}, {"Sted", "   2  50  96", 60}}, "&Personer");
    const GroupLayout g = layOut(form, 1);
    EXPECT_EQ(g.linkButton->rect, (PixelRect{724, 2, 66, 24}));
    EXPECT_EQ(g.field(2).input.rect, (PixelRect{700, 30, 58, 18}));
}

TEST(FormLayout, AnInputPushedOffThePageMovesBackUpToItsLabelsText) {
    const GroupLayout g = layOutOne({{"A", "   1 100  50"}, {"Stilling", "   2 200  96", 40}}, 400);
    const FieldLayout& f = g.field(2);
    EXPECT_EQ(f.input.rect, (PixelRect{340, 30, 50, 18}));
    EXPECT_LE(f.label->x + 8 * 6, f.input.rect.x);
}

TEST(FormLayout, LinkButtonOfALinkedDataGroup) {
    FormFixture form = linkedHouseholds({{"A", "   1 100  48"}}, "&Personer (alle)");
    form.definition().group(3).linkCaption = fixedWidth("&Dok", 40);
    const GroupLayout parent = layOut(form, 1);
    ASSERT_TRUE(parent.linkButton);
    EXPECT_EQ(parent.linkButton->caption, "&Personer");
    EXPECT_EQ(parent.linkButton->rect, (PixelRect{800 - 66 - 10, 26, 66, 24}));
    EXPECT_TRUE(layOut(form, 2).linkButton);
    const GroupLayout documentation = layOut(form, 3);
    EXPECT_FALSE(documentation.linkButton);
    EXPECT_FALSE(documentation.inTabHost);
    EXPECT_EQ(documentation.pane, (PixelRect{0, 0, 800, 568}));
    EXPECT_EQ(documentation.field(1).y, 50);
}

TEST(FormLayout, TheRightEdgeGoesOnFromGroupToGroupWithinOneBuildOnly) {
    FormFixture form;
    form.addGroup("Husstande", {{"A", "            K"}, {"B", "   1 100  40"}});
    form.addGroup("Personer", {{"A", "            K"}, {"B", "   1 100  70"}});
    const FormGeometry geometry{800, 600, 8};
    for (int build = 1; build <= 2; ++build) {
        SCOPED_TRACE(build);
        const std::vector<GroupLayout> groups = layOutForm(form.definition(), geometry, FixedMetrics());
        EXPECT_EQ(groups[0].field(1).rightEdgePercent, 100);  // not the 70 the last build ended with
        EXPECT_EQ(groups[1].field(1).rightEdgePercent, 40);
    }
}

TEST(LayoutCode, ReadByItsFixedFormat) {
    const LayoutCode code = readLayoutCode("   1 150  48PPersoner");
    EXPECT_EQ(code.column, 1);
    EXPECT_EQ(code.labelWidth, 150);
    EXPECT_EQ(code.rightEdgePercent, 48);
    EXPECT_EQ(code.text.substr(0, 9), "PPersoner");
    EXPECT_EQ(readLayoutCode("").whole, LayoutCode::Whole::Blank);
    EXPECT_EQ(readLayoutCode("usynlig").whole, LayoutCode::Whole::Usynlig);
    const CodePrefixes p = readCodePrefixes("NR+    5K", 0);
    EXPECT_TRUE(p.bold);
    EXPECT_TRUE(p.opensFrame);
    EXPECT_FALSE(p.beside);  // "+" after "R" is not a prefix
    const CodePrefixes beside = readCodePrefixes("N+   12K", 0);
    EXPECT_TRUE(beside.beside);
    EXPECT_EQ(beside.besideOffset, 12);
    EXPECT_EQ(beside.letter(), 'K');
    EXPECT_EQ(readCodePrefixes("---K", 0).underSteps, 3);
    EXPECT_EQ(readCodePrefixes("-K", 2).letter(), '-');  // only in column 0
}

}  // namespace
}  // namespace vurn

namespace vurn {
namespace {

struct Ink {
    std::string what;
    PixelRect rect;
};

// What the user sees of a page: the texts of labels and headings (a line of text from the top
// of their box, as a static window draws it), the inputs, marks and buttons.
std::vector<Ink> inkOf(const GroupLayout& g, const TextMeasurer& m, int lineHeight) {
    std::vector<Ink> ink;
    if (g.linkButton) ink.push_back({"link button", g.linkButton->rect});
    for (int f = 1; f <= static_cast<int>(g.fields.size()); ++f) {
        const FieldLayout& fl = g.field(f);
        const std::string name = "field " + std::to_string(f) + " ";
        if (fl.label && !fl.labelText.empty()) {
            const int width = m.textWidth(fl.labelText, fl.labelBold ? FontWeight::Bold : FontWeight::Normal);
            ink.push_back({name + "label", {fl.label->x, fl.label->y, width, lineHeight}});
        }
        if (fl.heading) {
            ink.push_back({name + "heading", {fl.heading->x, fl.heading->y, m.textWidth(fl.headingText, FontWeight::Bold), lineHeight}});
        }
        if (fl.input.kind != InputKind::None && fl.input.kind != InputKind::Hidden) ink.push_back({name + "input", fl.input.rect});
        if (fl.mark) ink.push_back({name + "mark", *fl.mark});
        if (fl.button) ink.push_back({name + "button", fl.button->rect});
    }
    return ink;
}

bool overlap(const PixelRect& a, const PixelRect& b) {
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

void expectFitsItsPage(const FormDefinition& definition, const GroupLayout& g, const TextMeasurer& metrics, int fontSize) {
    EXPECT_TRUE(g.warnings.empty());
    const std::vector<Ink> ink = inkOf(g, metrics, 4 + fontSize + 2);  // the font's pixels and leading
    for (std::size_t i = 0; i < ink.size(); ++i) {
        EXPECT_GE(ink[i].rect.x, 0) << ink[i].what;
        EXPECT_LE(ink[i].rect.right(), g.pane.width) << ink[i].what;
        for (std::size_t j = i + 1; j < ink.size(); ++j) {
            EXPECT_FALSE(overlap(ink[i].rect, ink[j].rect)) << ink[i].what << " and " << ink[j].what;
        }
    }
    for (int f = 1; f <= static_cast<int>(g.fields.size()); ++f) {
        const FieldLayout& fl = g.field(f);
        if (fl.mark && fl.label && !fl.labelText.empty()) {
            const int labelEnd = fl.label->x + metrics.textWidth(fl.labelText, FontWeight::Normal);
            EXPECT_GE(fl.mark->x - labelEnd, 4) << "field " << f << " " << fl.labelText;
        }
        const InputLayout& input = fl.input;
        if (input.kind != InputKind::Edit && input.kind != InputKind::Box) continue;
        const auto shown = static_cast<std::size_t>(std::min(definition.field(g.group, f).fieldLength, 10));
        EXPECT_GE(input.rect.width, metrics.textWidth(std::string(shown, '0'), FontWeight::Normal))
            << "field " << f << " " << definition.field(g.group, f).label;
    }
}

// The shipped census and register definitions from the frame's smallest width up and at every
// font size: nothing on a page overlaps anything else, a label stands clear of its field's "*",
// everything lies on the page, and every input shows ten characters (or all of a shorter field).
TEST(FormLayout, TheShippedDefinitionsFitTheirPages) {
    for (const char* edition : {"VURN_cenA", "VURN_reg"}) {
        SCOPED_TRACE(edition);
        const std::string bytes = test::readFile(std::string(VURN_DATA_DIR) + "/" + edition + "def.csv");
        auto definition = std::make_unique<FormDefinition>();
        ASSERT_TRUE(readDefinition(bytes, edition, *definition).ok());
        const FixedMetrics metrics;
        const int smallestFrameWidth[] = {800, 900, 1000};  // at font sizes 8, 10 and 12
        for (const int fontSize : {8, 10, 12}) {
            for (const int width : {smallestFrameWidth[(fontSize - 8) / 2], 1024, 1920}) {
                const std::vector<GroupLayout> groups = layOutForm(*definition, {width, 700, fontSize}, metrics);
                for (const GroupLayout& g : groups) {
                    SCOPED_TRACE("width " + std::to_string(width) + ", font size " + std::to_string(fontSize) +
                                 ", group " + std::to_string(g.group));
                    expectFitsItsPage(*definition, g, metrics, fontSize);
                }
            }
        }
    }
}

}  // namespace
}  // namespace vurn
