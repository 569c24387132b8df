#include "score/model/GSarnset.h"

namespace pvl
{
    GSarnset::GSarnset() = default;
    GSarnset::~GSarnset() = default;

    juce::String GSarnset::getName() const          { return "Sarnset"; }
    juce::String GSarnset::getIdentifier() const    { return identifier; }
}
