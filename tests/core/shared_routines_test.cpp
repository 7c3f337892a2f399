// Message boxes through the prompter, the I/O error report and the progress arithmetic.
#include <gtest/gtest.h>

#include "core/io_status.h"
#include "core/message_boxes.h"
#include "core/progress_estimate.h"
#include "support/scripted_prompter.h"

namespace vurn {
namespace {

using test::ScriptedPrompter;

TEST(MessageBoxes, AnswersMapToTheResultsCallersTest) {
    ScriptedPrompter boxes;
    boxes.answer(BoxAnswer::Cancel);
    boxes.answer(BoxAnswer::Ok);
    boxes.answer(BoxAnswer::Yes);
    boxes.answer(BoxAnswer::No);
    boxes.answer(BoxAnswer::Yes);
    boxes.answer(BoxAnswer::No);
    boxes.answer(BoxAnswer::Cancel);
    EXPECT_TRUE(WARNC("a"));
    EXPECT_FALSE(WARNC("b"));
    EXPECT_TRUE(ASK_YN("c"));
    EXPECT_FALSE(ASK_YN2("d"));
    EXPECT_EQ(ASK_YNC("e"), "Yes");
    EXPECT_EQ(ASK_YNC("f"), "No");
    EXPECT_EQ(ASK_YNC("g"), "Cancel");
    EXPECT_EQ(boxes.unscriptedCount(), 0);
}

TEST(MessageBoxes, TrailingBlanksAreNotShownAndAFailedBoxCountsAsTheSafeAnswer) {
    ScriptedPrompter boxes;
    WARN("Teksten er for lang   ");
    TELL("     ");
    EXPECT_FALSE(WARNC("x"));
    EXPECT_FALSE(ASK_YN("y"));
    EXPECT_EQ(ASK_YNC("z"), "Cancel");
    ASSERT_EQ(boxes.shown().size(), 5u);
    EXPECT_EQ(boxes.shown()[0].text, "Teksten er for lang");
    EXPECT_EQ(boxes.shown()[0].kind, BoxKind::Warn);
    EXPECT_EQ(boxes.shown()[1].text, "");
    EXPECT_EQ(boxTitle(BoxKind::AskYesNoCancel), std::string("VURN bekr\xE6" "ftelse"));
}

TEST(IostatError, TextsForOpenAndUnopenedUnits) {
    ScriptedPrompter boxes;
    disconnectUnit(unit::kDatabase);
    IOSTAT_ERROR(unit::kDatabase, 0, "ReadRecord");
    EXPECT_TRUE(boxes.shown().empty());
    IOSTAT_ERROR(unit::kDatabase, 5, "ReadRecord");
    connectUnit(unit::kDatabase);
    IOSTAT_ERROR(unit::kDatabase, -1, "ReadRecord  ");
    disconnectUnit(unit::kDatabase);
    EXPECT_EQ(boxes.texts(),
              (std::vector<std::string>{"File 3 is not opened", "File 3 - IOSTAT error #-1 in ReadRecord"}));
}

TEST(ProgressEstimate, PercentAndTimes) {
    EXPECT_EQ(progressPercent(5, 10), 50);
    EXPECT_EQ(progressPercent(1, 1000), 1);
    EXPECT_EQ(progressPercent(12, 10), 100);
    EXPECT_EQ(progressPercent(3'000'000'000LL, 4'000'000'000LL), 75);

    const ProgressTimes t = estimateTimes(100, 1000, 20);
    EXPECT_EQ(t.estimatedTotal, 200);
    EXPECT_TRUE(t.worthShowing());
    EXPECT_EQ(minutesSeconds(t.elapsed), "0:20");
    EXPECT_EQ(minutesSeconds(t.remaining()), "3:00");
    EXPECT_EQ(minutesSeconds(185), "3:05");
    EXPECT_FALSE(estimateTimes(100, 1000, 1).worthShowing());  // estimate of 10 s
    EXPECT_EQ(estimateTimes(2'000'000'000, 2'000'000'000, 3600).estimatedTotal, 3600);
}

// The looks at the clock of a loop whose steps take `stepMs` each (a fake clock): the steps that
// looked.
std::vector<std::int64_t> stepsThatLook(std::int64_t steps, double stepMs) {
    ClockLooks looks;
    std::vector<std::int64_t> looked;
    for (std::int64_t step = 1; step <= steps; ++step) {
        if (!looks.due()) continue;
        looks.looked(std::chrono::milliseconds(static_cast<std::int64_t>(static_cast<double>(step) * stepMs)));
        looked.push_back(step);
    }
    return looked;
}

// Quick steps look seldom, and never further apart than a few times kApart once the pace is
// known; slow steps look at each step; a loop that slows down looks at its new pace from its
// first look after the change.
TEST(ProgressEstimate, TheClockIsLookedAtOnceInManyQuickSteps) {
    const std::vector<std::int64_t> quick = stepsThatLook(100'000, 0.005);
    EXPECT_EQ(quick.front(), 1);
    EXPECT_LT(quick.size(), 100u);
    for (std::size_t k = 20; k < quick.size(); ++k) {
        const double apartMs = static_cast<double>(quick[k] - quick[k - 1]) * 0.005;
        EXPECT_GE(apartMs, 5.0) << k;
        EXPECT_LE(apartMs, 45.0) << k;
    }
    EXPECT_EQ(stepsThatLook(1'000, 50).size(), 1'000u);

    // 1 microsecond a step, then 1 ms a step: from the first look at the slow pace on, the
    // looks are 10 to 40 ms apart again
    ClockLooks looks;
    std::int64_t micros = 0;
    std::vector<int> slowLooks;
    for (int step = 0; step < 90'000; ++step) {
        const bool slow = step >= 50'000;
        if (looks.due()) {
            looks.looked(std::chrono::milliseconds(micros / 1000));
            if (slow) slowLooks.push_back(step);
        }
        micros += slow ? 1000 : 1;
    }
    ASSERT_GT(slowLooks.size(), 2u);
    for (std::size_t k = 2; k < slowLooks.size(); ++k) {
        EXPECT_GE(slowLooks[k] - slowLooks[k - 1], 10) << k;
        EXPECT_LE(slowLooks[k] - slowLooks[k - 1], 40) << k;
    }
}

}  // namespace
}  // namespace vurn
