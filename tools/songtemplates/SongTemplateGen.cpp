// songtemplates: writes the blank-song templates of the embedded resource table (ids 1478-1504).
//
//   songtemplates --output <folder>
//
// Each template is built by its recipe in pvl::BlankSongTemplates with the application's own
// model code, and written as <folder>/<id>.tmpl: a song archive in the older layout that the
// native reader still accepts, holding exactly
//   "version.info"      the format version "3.0" and a zero byte,
//   "sarnset_list.xml"  the song's plug-in sets (root "sarnset_list", one "sarnset" each),
//   "score.xml"         the song's document (root "Score").
//
// Which songs there are (nine instruments in three metres, the second steel-string guitar in
// drop D) is documented in score/doc/BlankSongTemplates.h and in README.md next to this file.
//
// The output is the same bytes on every run, in every time zone: fixed entry order, one fixed
// time stamp, no paths. A file that already holds the right bytes is left untouched, so that
// the resource table is not rebuilt after the generator was merely relinked.

#include "score/doc/BlankSongTemplates.h"
#include "score/layout/SongManager.h"
#include "score/model/GSarnset.h"
#include "score/model/Song.h"
#include "score/model/SongFactory.h"

#include <iostream>

namespace
{
    /** The format version the templates are written in: the oldest one the reader accepts. */
    constexpr const char* templateVersion = "3.0";

    /** Templates are written once and read often: the smallest archive wins. */
    constexpr int templateCompression = 9;

    [[noreturn]] void fail (const juce::String& message)
    {
        throw std::runtime_error (message.toStdString());
    }

    /** The one time stamp of every entry. Zip stamps are local time, and JUCE's writer takes
        the local fields of the time it is given: a time made from local fields gives back the
        same fields, and so the same bytes, in any time zone. */
    juce::Time getEntryTime()
    {
        return juce::Time (2000, 0, 1, 12, 0, 0, 0, true);
    }

    void addEntry (juce::ZipFile::Builder& builder, const char* name, const juce::MemoryBlock& content)
    {
        builder.addEntry (new juce::MemoryInputStream (content, true), templateCompression, name, getEntryTime());
    }

    juce::MemoryBlock utf8Of (const juce::String& text)
    {
        return juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8());
    }

    juce::MemoryBlock writeArchive (const pvl::Song& song)
    {
        juce::ZipFile::Builder builder;

        juce::MemoryBlock version (templateVersion, std::strlen (templateVersion) + 1);  // with its zero byte
        addEntry (builder, "version.info", version);

        juce::XmlElement pluginSets ("sarnset_list");

        for (auto& pluginSet : song.getPluginSets())
            pluginSet->saveToXml (*pluginSets.createNewChildElement ("sarnset"));

        addEntry (builder, pvl::Song::oldPluginSetListEntry, utf8Of (pluginSets.toString()));

        // No archive for the song's own entries: a blank song has no backing audio and no
        // presets, and its plug-in sets went into the older entry above.
        juce::XmlElement score ("Score");
        song.writeXml (nullptr, score);
        addEntry (builder, "score.xml", utf8Of (score.toString()));

        juce::MemoryOutputStream out;

        if (! builder.writeToStream (out, nullptr))
            fail ("cannot build a template archive");

        return out.getMemoryBlock();
    }

    void writeIfChanged (const juce::File& file, const juce::MemoryBlock& content)
    {
        juce::MemoryBlock existing;

        if (file.existsAsFile() && file.loadFileAsData (existing) && existing == content)
            return;

        juce::TemporaryFile temp (file);

        if (! temp.getFile().replaceWithData (content.getData(), content.getSize()) || ! temp.overwriteTargetFileWithTemporary())
            fail ("cannot write " + file.getFullPathName());
    }

    void generate (const juce::File& folder)
    {
        if (! folder.createDirectory())
            fail ("cannot create " + folder.getFullPathName());

        pvl::SongManager manager (std::make_shared<pvl::SongFactory>());

        for (int i = 0; i < pvl::BlankSongTemplates::numTemplates; ++i)
        {
            const auto recipe = pvl::BlankSongTemplates::getRecipe (i);
            auto song = manager.getFactory()->createSong();

            if (song == nullptr)
                fail ("cannot create a song");

            pvl::BlankSongTemplates::build (manager, *song, recipe);
            writeIfChanged (folder.getChildFile (juce::String (recipe.resourceId) + ".tmpl"), writeArchive (*song));
        }
    }
}

int main (int argc, char** argv)
{
    if (argc != 3 || juce::String (argv[1]) != "--output" || ! juce::File::isAbsolutePath (argv[2]))
    {
        std::cerr << "usage: songtemplates --output <absolute folder>\n";
        return 2;
    }

    try
    {
        generate (juce::File (argv[2]));
        return 0;
    }
    catch (const std::exception& e)
    {
        std::cerr << "songtemplates: " << e.what() << "\n";
        return 1;
    }
}
