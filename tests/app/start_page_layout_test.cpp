// The start page's controls for the frame's client size and the window font size.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "app/form/start_page_layout.h"
#include "dialogs/d142.h"

namespace vurn {
namespace {

std::map<int, PixelRect> placesOf(int width, int height, int fontSize, int pictureWidth = 100) {
    std::map<int, PixelRect> places;
    for (const ControlPlace& place : startPageLayout(width, height, fontSize, pictureWidth)) {
        places[place.controlId] = place.rect;
    }
    return places;
}

TEST(StartPageLayout, TheTopButtonsSpreadOverTheWidth) {
    const auto places = placesOf(800, 450, 8);
    EXPECT_EQ(places.at(dlg142::Brugerdata), (PixelRect{50, 50, 120, 62}));
    EXPECT_EQ(places.at(dlg142::DokumentationAfIndtastning), (PixelRect{340, 50, 120, 62}));
    EXPECT_EQ(places.at(dlg142::IndtastningEtc), (PixelRect{630, 50, 120, 62}));
    EXPECT_EQ(places.at(dlg142::Statistik), (PixelRect{630, 117, 120, 20}));
    EXPECT_EQ(places.at(dlg142::START).height, -1);  // the title keeps its own height
}

TEST(StartPageLayout, TheLinesRunUpFromTheBottomAndFollowTheFontSize) {
    const auto small = placesOf(1024, 700, 8);
    EXPECT_EQ(small.at(dlg142::VRNnrVdb), (PixelRect{132, 658, 1024 - 240 - 65, 20}));  // r1 = 700 - 20 - 8 - 14
    EXPECT_EQ(small.at(dlg142::ProjektVdb).y, 658 - 30);
    EXPECT_EQ(small.at(dlg142::VURNCendef).y, 658 - 4 * 30);
    EXPECT_EQ(small.at(dlg142::OmVURN), (PixelRect{854, 652, 120, 20}));
    EXPECT_EQ(small.at(4).y, 652 - 4 * 30);
    EXPECT_EQ(small.at(dlg142::StartPicture).x, (1024 - 100) / 2);
    const auto large = placesOf(1024, 700, 12);
    EXPECT_EQ(large.at(dlg142::Brugerdata).width, 180);
    EXPECT_EQ(large.at(dlg142::Brugerdata).height, 90);
    EXPECT_EQ(large.at(dlg142::VRNnrVdb).y, 700 - 28 - 12 - 14);
}

TEST(StartPageLayout, NoTwoControlsOverlapFromTheSmallestFrameUp) {
    struct Case {
        int width, height, fontSize;
    };
    // every font size from its smallest frame (see frameMinimum) up to a full 1280 x 1024 screen
    std::vector<Case> cases;
    for (const Case smallest : {Case{800, 450, 8}, Case{900, 570, 10}, Case{1000, 620, 12}}) {
        for (int height = smallest.height; height <= 1000; height += 10) {
            cases.push_back({smallest.width, height, smallest.fontSize});
            cases.push_back({1280, height, smallest.fontSize});
        }
    }
    // the title keeps its own height, the picture is drawn over the empty middle of the page and
    // the bubble-help box is never shown
    const std::set<int> drawnOver{dlg142::START, dlg142::StartPicture, dlg142::VisHjaelpIBobler};
    for (const Case c : cases) {
        const auto places = placesOf(c.width, c.height, c.fontSize);
        // the message line keeps room for its two lines of text
        EXPECT_GE(places.at(dlg142::StatusText).height, 4 * c.fontSize)
            << c.width << " x " << c.height << ", " << c.fontSize;
        for (auto a = places.begin(); a != places.end(); ++a) {
            for (auto b = std::next(a); b != places.end(); ++b) {
                if (drawnOver.count(a->first) != 0 || drawnOver.count(b->first) != 0) continue;
                const PixelRect& p = a->second;
                const PixelRect& q = b->second;
                const bool apart = p.right() <= q.x || q.right() <= p.x || p.bottom() <= q.y || q.bottom() <= p.y;
                EXPECT_TRUE(apart) << a->first << " and " << b->first << " overlap at " << c.width << " x "
                                   << c.height << ", font size " << c.fontSize;
            }
        }
    }
}

TEST(StartPageLayout, TheLowerRowsSpreadDownOnARoomyPage) {
    const auto small = placesOf(800, 450, 8);
    EXPECT_EQ(small.at(dlg142::Import).y, 62 + 55 + 20 + 10);  // below "Oversigt"
    EXPECT_EQ(small.at(dlg142::AfslutProgrammet).y, small.at(dlg142::Import).y + 62 + 10);
    const auto roomy = placesOf(1024, 700, 8);
    EXPECT_EQ(roomy.at(dlg142::Import).y, (700 - 580) / 3 + 180);
    EXPECT_EQ(roomy.at(dlg142::AfslutProgrammet).y, (2 * 700 - 1160) / 3 + 280);
}

}  // namespace
}  // namespace vurn
