#pragma once

namespace kazuna {

// What the print options window ("frmPrintOption") offers the windows that open it, through the
// registry (`windows.showAs<PrintOptionsView>(forms::PrintOptions)`) without knowing its class.
class PrintOptionsView {
public:
    enum class Source { Draws, Purchases };
    virtual ~PrintOptionsView() = default;
    // What the opener sets after showing the window: the source flag, the title, the captions of
    // the range choices and boxes, the targets offered and the one selected.
    virtual void configureFor(Source source) = 0;
};

} // namespace kazuna
