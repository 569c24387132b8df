#include <juce_events/juce_events.h>

int main (int, char**)
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    return 0;
}
