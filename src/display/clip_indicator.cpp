#include "display/clip_indicator.h"

#include "app/form1.h"

// Pipeline step, GUI thread: colours the indicator for the frame just assembled. Assigning the
// colour it already has does nothing, so a run of clipped (or clean) blocks repaints it only once,
// when the window system next has it paint.
void TForm1::ShowClipIndicator() { Panel3->Color = peaks.clipping ? kClipColour : clBtnFace; }
