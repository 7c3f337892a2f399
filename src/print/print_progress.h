#pragma once
// What a printout tells while it runs, and where the user may stop it. The page loop tells
// the end of every page (NEWPAGE) to the PrintProgress the window half hung on the page; its
// answer decides whether the next page is started. A stopped job keeps the pages done: they go
// to the printer or the PDF file, and ENDDOCUMENT tells the user how many.
//
//   class EscStops : public PrintProgress {
//       bool pageDone(int page, int done, int total) override { show(page, done, total); return !escPressed; }
//       void jobEnded() override { hide(); }
//   };
//   EscStops watch;
//   printPage().progress = &watch;   // page 12 ends, Esc was pressed: pages 1..12 are kept
namespace vurn {

class PrintProgress {
public:
    virtual ~PrintProgress() = default;
    // Page `page` (1-based) of the job is done, and the printout has got through `done` of the
    // `total` items it prints (records, lines; total 0 when it counts none). False stops the
    // job here: no further page is started and nothing more is drawn.
    virtual bool pageDone(int page, int done, int total) = 0;
    // The job has ended (its last page done, or stopped): what shows the progress goes away
    // before the user is told how the job went.
    virtual void jobEnded() = 0;
};

}  // namespace vurn
