#pragma once

namespace kazuna {

// What the draw results window ("OldData") offers the other windows, which reach it through the
// registry (`windows.as<DrawListView>(forms::DrawResults)`) without knowing its class.
class DrawListView {
public:
    virtual ~DrawListView() = default;
    // Sets the window's width (5750 twips shows the list only, 10550 the registration form too);
    // the window cannot be resized otherwise.
    virtual void setWidthTwips(int twips) = 0;
    // The newest of the five draws in the list.
    virtual int listEnd() const = 0;
};

} // namespace kazuna
