#pragma once

#include <juce_core/juce_core.h>

namespace pvl::test
{
    /** One event of an application log file as written: its name and parameters. */
    struct LoggedEvent
    {
        juce::String name;
        juce::StringPairArray parameters;
    };

    /** The events of a closed application log file, in the order written. */
    inline juce::Array<LoggedEvent> readLoggedEvents (const juce::File& logFile)
    {
        juce::Array<LoggedEvent> events;
        const auto text = logFile.loadFileAsString();
        const auto start = text.indexOf ("<ev ");

        if (start < 0)
            return events;

        auto root = juce::parseXML ("<log>" + text.substring (start) + "</log>");

        if (root == nullptr)
            return events;

        for (auto* ev : root->getChildWithTagNameIterator ("ev"))
        {
            LoggedEvent event;
            event.name = ev->getStringAttribute ("name");

            if (auto* params = ev->getChildByName ("params"))
                for (int i = 0; i < params->getNumAttributes(); ++i)
                    event.parameters.set (params->getAttributeName (i), params->getAttributeValue (i));

            events.add (event);
        }

        return events;
    }

    /** The names of the events of a closed application log file, in order. */
    inline juce::StringArray readLoggedEventNames (const juce::File& logFile)
    {
        juce::StringArray names;

        for (const auto& event : readLoggedEvents (logFile))
            names.add (event.name);

        return names;
    }
}
