#pragma once

#include <juce_core/juce_core.h>
#include <memory>

namespace pvl
{
    /** One plug-in set of a song ("sarnset"), as the song model keeps it: the saved XML of the
        set's plug-in graph. The model knows no playback; the plug-in set editor builds the
        playing graph from this state and stores the graph's state back here. A set that nobody
        plays saves back exactly as it was read.
    */
    class GSarnset
    {
    public:
        /** The plug-in identifier of every plug-in set. */
        static constexpr const char* identifier = "{4563E46A-978D-4F4B-907C-0A4F34BE6EB5}";

        GSarnset();
        virtual ~GSarnset();

        /** The name of the set's graph as an internal plug-in. */
        virtual juce::String getName() const;

        /** The set's plug-in identifier. */
        virtual juce::String getIdentifier() const;

        /** Writes the saved graph into the element (its attributes and children). */
        virtual void saveToXml (juce::XmlElement& element) const;

        /** Keeps the element as the set's saved graph; false when the element holds no graph. */
        virtual bool loadFromXml (const juce::XmlElement& element);

        /** Nothing to compile on the model side: the playing graph builds its own sequence. */
        virtual void buildRenderSequence() {}

        /** True when the set holds nothing. */
        bool isEmpty() const noexcept                   { return state == nullptr; }

        /** The saved graph element, or null. */
        const juce::XmlElement* getState() const noexcept { return state.get(); }

    private:
        std::unique_ptr<juce::XmlElement> state;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GSarnset)
    };
}
