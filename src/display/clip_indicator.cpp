#include "display/clip_indicator.h"

void showClipIndicator(TPanel& indicator, bool clipping)
{
    indicator.Color = clipping ? kClipColour : clBtnFace;
}
