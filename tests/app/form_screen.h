#pragma once
// The entry form on real widgets for tests and benchmarks: the frame (101) with its tab host
// (141) and the user, documentation and import pages (163, 164, 160), set up as the shell sets
// them up, and the form built into them by the tab host's initialisation. The frame's size
// changes reach VURN_RESIZING, as the shell's SIZECHANGE callback passes them on; every part is
// in use; afterRelayout counts the relayouts.
//
//   FormScreen screen(definition, 1024, 700, 8);
//   setWindowText(screen.windows().input.at(2).at(6), "Maren");
#include <QDialog>
#include <memory>
#include <utility>

#include "app/form_windows/field_windows.h"
#include "app/form_windows/relayout.h"
#include "app/form_windows/tab_host.h"
#include "platform/window_handles.h"

namespace vurn::test {

class FormScreen {
public:
    FormScreen(FormDefinition& definition, int width, int height, int fontSize, bool minimised = false)
        : windows_(std::make_unique<FormWindows>()), fontSize_(fontSize) {
        partInUse_.fill(true);
        DLGLOAD(101, frame_);
        DLGSHOWMODELESS(frame_, minimised ? 2 : 1);
        frameWidget()->resize(width, height);
        DLGLOAD(141, tabHost_);
        DLGSHOWMODELESS(tabHost_, 1, frame_.window);
        for (auto [record, id] : {std::pair{&userPage_, 163}, {&docPage_, 164}, {&importPage_, 160}}) {
            DLGLOAD(id, *record);
            DLGSHOWMODELESS(*record, 0, frame_.window);
        }
        host_.frame = &frame_;
        host_.userPage = &userPage_;
        host_.documentationPage = &docPage_;
        host_.importDocumentationPage = &importPage_;
        host_.definition = &definition;
        host_.windows = windows_.get();
        host_.partInUse = &partInUse_;
        host_.winFontSize = &fontSize_;
        host_.afterRelayout = [this] { ++relayouts_; };
        VURN_TABSETUP(host_, tabHost_, 141, INIT);
        current_ = this;
        DLGSETCALLBACK(frame_, 101, [](DialogRecord&, int, int) { VURN_RESIZING(current_->host_); }, SIZECHANGE);
    }
    ~FormScreen() {
        stopFormTimers();
        current_ = nullptr;
        DLGRELEASE(frame_);
        for (DialogRecord& page : windows_->groupPages) DLGRELEASE(page);
        for (DialogRecord* record : {&tabHost_, &userPage_, &docPage_, &importPage_}) DLGRELEASE(*record);
    }
    FormScreen(const FormScreen&) = delete;
    FormScreen& operator=(const FormScreen&) = delete;

    FormHost& host() { return host_; }
    FormWindows& windows() { return *windows_; }
    PartFlags& partInUse() { return partInUse_; }
    int relayouts() const { return relayouts_; }
    QDialog* frameWidget() { return dialogWidget(frame_); }
    DialogRecord& frame() { return frame_; }
    DialogRecord& tabHost() { return tabHost_; }
    QWidget* input(int g, int f) { return widgetOf(windows_->input.at(g).at(f)); }
    QWidget* page(int g) { return dialogWidget(*pageOfGroup(host_, g)); }

private:
    static inline FormScreen* current_ = nullptr;
    DialogRecord frame_;
    DialogRecord tabHost_;
    DialogRecord userPage_;
    DialogRecord docPage_;
    DialogRecord importPage_;
    std::unique_ptr<FormWindows> windows_;
    PartFlags partInUse_{};
    int fontSize_;
    FormHost host_;
    int relayouts_ = 0;
};

}  // namespace vurn::test
