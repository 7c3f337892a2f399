#include "platform/dialog_templates.h"

#include <map>

namespace vurn {
namespace {

// The group pages 102..131 hold no controls of their own: the entry form builds the field
// windows into them at run time.
constexpr int kFirstGroupPage = 102;
constexpr int kLastGroupPage = 131;

std::map<int, TemplateBuilder>& runtimeTemplates() {
    static std::map<int, TemplateBuilder> templates;
    return templates;
}

const BuiltInTemplate* findBuiltIn(int templateId) {
    for (const auto& t : builtInDialogTemplates()) {
        if (t.id == templateId) return &t;
    }
    return nullptr;
}

}  // namespace

void registerDialogTemplate(int templateId, TemplateBuilder builder) {
    runtimeTemplates()[templateId] = std::move(builder);
}

bool hasDialogTemplate(int templateId) {
    return runtimeTemplates().count(templateId) != 0 || findBuiltIn(templateId) != nullptr ||
           (templateId >= kFirstGroupPage && templateId <= kLastGroupPage);
}

bool buildDialogTemplate(int templateId, QDialog* dialog) {
    if (const auto it = runtimeTemplates().find(templateId); it != runtimeTemplates().end()) {
        it->second(dialog);
        return true;
    }
    if (const BuiltInTemplate* t = findBuiltIn(templateId)) {
        t->build(dialog);
        return true;
    }
    return templateId >= kFirstGroupPage && templateId <= kLastGroupPage;
}

}  // namespace vurn
