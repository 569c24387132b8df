#include "app/RecentFileURLList.h"

namespace cmn
{
    void RecentFileURLList::setMaxNumberOfItems (int newMaximum)
    {
        maxNumberOfItems = juce::jmax (1, newMaximum);
        applyMaximum();
    }

    void RecentFileURLList::addFile (const FileURL& file)
    {
        const auto text = file.toString();
        items.removeString (text, false);
        items.insert (0, text);
        applyMaximum();
    }

    FileURL RecentFileURLList::getFile (int index) const
    {
        return FileURL (items[index]);
    }

    void RecentFileURLList::removeFile (const FileURL& file)
    {
        items.removeString (file.toString(), false);
    }

    void RecentFileURLList::removeNonExistentFiles()
    {
        for (int i = items.size(); --i >= 0;)
            if (! FileURL (items[i]).exists())
                items.remove (i);
    }

    void RecentFileURLList::clear()
    {
        items.clear();
    }

    juce::String RecentFileURLList::toString() const
    {
        return items.joinIntoString ("\n");
    }

    void RecentFileURLList::restoreFromString (const juce::String& text)
    {
        items.clear();
        items.addLines (text);

        // A hand-edited or damaged settings value must not give blank or repeated entries.
        items.removeEmptyStrings (true);
        items.removeDuplicates (false);
        applyMaximum();
    }

    void RecentFileURLList::applyMaximum()
    {
        while (items.size() > maxNumberOfItems)
            items.remove (items.size() - 1);
    }
}
