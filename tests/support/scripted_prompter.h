#pragma once
// A Prompter for tests: records every box (kind and text) and answers from a script.
// While it is alive it is the installed prompter; the one before it comes back afterwards.
//
//   ScriptedPrompter boxes;
//   boxes.answer(BoxAnswer::Yes);
//   EXPECT_TRUE(ASK_YN("Skal posten slettes?"));
//   EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Skal posten slettes?"});
//
// A box with no scripted answer left gets the answer of a box that could not be shown
// (OK / No / "Cancel") and is counted in unscriptedCount(), so a test can tell it happened.
#include <deque>
#include <string>
#include <vector>

#include "core/message_boxes.h"

namespace vurn::test {

struct ShownBox {
    BoxKind kind;
    std::string text;
};

class ScriptedPrompter : public Prompter {
public:
    ScriptedPrompter();
    ~ScriptedPrompter() override;
    ScriptedPrompter(const ScriptedPrompter&) = delete;
    ScriptedPrompter& operator=(const ScriptedPrompter&) = delete;

    void answer(BoxAnswer next) { answers_.push_back(next); }
    BoxAnswer show(BoxKind kind, const std::string& text) override;

    const std::vector<ShownBox>& shown() const { return shown_; }
    std::vector<std::string> texts() const;
    int unscriptedCount() const { return unscripted_; }
    void clear() {
        shown_.clear();
        unscripted_ = 0;
    }

private:
    Prompter* previous_;
    std::deque<BoxAnswer> answers_;
    std::vector<ShownBox> shown_;
    int unscripted_ = 0;
};

}  // namespace vurn::test
