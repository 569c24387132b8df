#pragma once

#include "dsp/Fft2StageConvolver.h"

namespace pvl
{
    /** The convolver of one impulse-response route: the two-stage convolver under this name. */
    using Convolver = cmn::Fft2StageConvolver;
}
