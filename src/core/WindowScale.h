#pragma once
// A window laid out for one scale that its stored placement puts on a monitor
// of another: what it must do before it shows.

namespace core {

struct PlacedWindow {
    // Fonts, item heights, icons and the controls' places are made again for
    // the placed DPI, as a move between monitors would make them.
    bool relayout = false;
    // The outer size the window opens with, in the placed monitor's pixels.
    int width = 0;
    int height = 0;
};

// laidOutDpi: the DPI the window was made for; placedDpi: its DPI once the
// stored rectangle is applied; width, height: that rectangle's size, which was
// stored in the pixels of the monitor it lay on and is kept as it is (it is not
// scaled as a move between monitors scales it), only grown to the smallest
// size the window allows at the placed DPI (minimumWidth, minimumHeight at 96
// DPI) when the scale changed. Nothing changes when the DPIs are the same.
PlacedWindow PlaceAtDpi(int laidOutDpi, int placedDpi, int width, int height, int minimumWidth, int minimumHeight);

}  // namespace core
