#pragma once

#include "ui/CenteredRotarySlider.h"

namespace cmn
{
    /** The pan knob, -100 … +100, with "Pan: " texts and the level colour for its value arc. */
    class PanSlider : public CenteredRotarySlider
    {
    public:
        class Listener
        {
        public:
            virtual ~Listener() = default;
            virtual void panSliderValueChanged (PanSlider*, float value) = 0;
            virtual void panSliderDragStarted (PanSlider*, float /*startValue*/) {}
            virtual void panSliderDragEnded (PanSlider*, float /*startValue*/, float /*endValue*/) {}
        };

        PanSlider();
        ~PanSlider() override;

        float getPan() const                    { return (float) getValue(); }

        /** Sets the pan within -100..100 without notifying anyone. */
        void setPan (float value);

        void addListener (Listener*);
        void removeListener (Listener*);

        juce::String getTextFromValue (double value) override;
        juce::Colour getValueColour (bool highlighted) override;

    private:
        float dragStartValue = 0.0f;
        juce::ListenerList<Listener> listeners;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PanSlider)
    };
}
