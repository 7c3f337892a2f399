#include "support/scripted_prompter.h"

namespace vurn::test {

ScriptedPrompter::ScriptedPrompter() : previous_(setPrompter(this)) {}

ScriptedPrompter::~ScriptedPrompter() { setPrompter(previous_); }

BoxAnswer ScriptedPrompter::show(BoxKind kind, const std::string& text) {
    shown_.push_back({kind, text});
    if (answers_.empty()) {
        ++unscripted_;
        return BoxAnswer::NotShown;
    }
    const BoxAnswer next = answers_.front();
    answers_.pop_front();
    return next;
}

std::vector<std::string> ScriptedPrompter::texts() const {
    std::vector<std::string> out;
    for (const auto& box : shown_) out.push_back(box.text);
    return out;
}

}  // namespace vurn::test
