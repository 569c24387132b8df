#include "commands/dialogs/HarmonicButtonGroup.h"

#include "score/model/EffectHarmonic.h"

namespace pvl
{
    HarmonicButtonGroup::HarmonicButtonGroup()
        : TextButtonGroup ({ { EffectHarmonic::natural,    EffectHarmonic::getShortLabel (EffectHarmonic::natural),    "Natural harmonic" },
                             { EffectHarmonic::artificial, EffectHarmonic::getShortLabel (EffectHarmonic::artificial), "Artificial harmonic" },
                             { EffectHarmonic::tapped,     EffectHarmonic::getShortLabel (EffectHarmonic::tapped),     "Tapped harmonic" },
                             { EffectHarmonic::pinch,      EffectHarmonic::getShortLabel (EffectHarmonic::pinch),      "Pinch harmonic" },
                             { EffectHarmonic::semi,       EffectHarmonic::getShortLabel (EffectHarmonic::semi),       "Semi harmonic" } })
    {
    }
}
