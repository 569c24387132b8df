#include "editor/SarnsetEditor.h"

#include "app/AppSettings.h"
#include "commands/framework/ActionManager.h"
#include "score/doc/SongDoc.h"

namespace pvl
{
    SarnsetEditor::SarnsetEditor (SongDoc& doc) : PlaceholderEditor (doc, "SarnsetEditor")
    {
        recentFiles.setMaxNumberOfItems (maxRecentFiles);

        if (auto* settings = doc.getMainSettings())
        {
            // Newest first, as stored: added from the oldest on, each goes to the front.
            auto lines = juce::StringArray::fromLines (settings->getValue (recentFilesKey));
            lines.removeEmptyStrings();

            for (int i = juce::jmin (lines.size(), maxRecentFiles); --i >= 0;)
                recentFiles.addFile (juce::File::createFileWithoutCheckingPath (lines[i]));
        }
    }

    SarnsetEditor::~SarnsetEditor() = default;

    void SarnsetEditor::importFromFile (const juce::File& file)
    {
        const auto errorText = "Failed to read document from the file " + file.getFullPathName().quoted() + ".";

        juce::String text;

        if (auto stream = file.createInputStream())
            text = stream->readEntireStreamAsString();

        if (text.isEmpty())
        {
            juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::NoIcon, importErrorTitle, errorText, "OK");
            return;
        }

        if (auto* doc = getDocument())
            doc->getActionManager().runSarnsetImportFromXml (text);

        recentFiles.addFile (file);
        storeRecentFiles();
    }

    void SarnsetEditor::showSongPluginSet()
    {
        repaint();
    }

    void SarnsetEditor::storeRecentFiles()
    {
        if (auto* settings = getDocument() != nullptr ? getDocument()->getMainSettings() : nullptr)
            settings->setValue (recentFilesKey, recentFiles.getAllFilenames().joinIntoString ("\n"));
    }
}
