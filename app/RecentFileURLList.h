#pragma once

#include "app/FileURL.h"

namespace cmn
{
    /** A most-recent-first list of documents named by FileURL values, kept as text so that it can
        be stored in the settings.
    */
    class RecentFileURLList
    {
    public:
        /** An empty list that keeps up to 10 items. */
        RecentFileURLList() = default;

        /** Sets the most items kept (at least 1) and drops those beyond it. */
        void setMaxNumberOfItems (int newMaximum);

        /** The most items kept. */
        int getMaxNumberOfItems() const noexcept    { return maxNumberOfItems; }

        /** Puts a document at the front, removing any earlier entry of the same address. */
        void addFile (const FileURL& file);

        /** The document at an index; empty for an index outside the list. */
        FileURL getFile (int index) const;

        /** The number of items. */
        int getNumFiles() const noexcept    { return items.size(); }

        /** Removes every entry of the document's address. */
        void removeFile (const FileURL& file);

        /** Removes every entry whose document does not exist (a web address is asked over the network). */
        void removeNonExistentFiles();

        /** Removes all items. */
        void clear();

        /** The items, most recent first, one a line. */
        juce::String toString() const;

        /** Replaces the items by the lines of a text made by toString. */
        void restoreFromString (const juce::String& text);

        /** The most items kept by a new list. */
        static constexpr int defaultMaxNumberOfItems = 10;

    private:
        void applyMaximum();

        juce::StringArray items;
        int maxNumberOfItems = defaultMaxNumberOfItems;

        JUCE_LEAK_DETECTOR (RecentFileURLList)
    };
}
