#include "platform/DesktopRegistration.h"
#include "platform/AtomicFile.h"
#include "platform/Launcher.h"

#include <cstdlib>

namespace plat
{
    namespace
    {
        constexpr int cacheToolTimeoutMs = 20000;

        /** Writes the text when the file does not already hold it; answers whether it wrote. */
        juce::Result writeIfChanged (const juce::File& file, const juce::String& text, bool& written)
        {
            written = false;

            if (file.existsAsFile() && file.loadFileAsString() == text)
                return juce::Result::ok();

            if (const auto folder = file.getParentDirectory().createDirectory(); folder.failed())
                return folder;

            const auto result = AtomicFile::replaceWithText (file, text);
            written = result.wasOk();
            return result;
        }

        /** A value of a desktop entry's string key, with the escapes of that file format. */
        juce::String escapeEntryValue (const juce::String& text)
        {
            return text.replace ("\\", "\\\\").replace ("\n", "\\n").replace ("\t", "\\t").replace ("\r", "\\r");
        }
    }

    juce::File DesktopRegistration::getUserDataHome()
    {
        const char* xdg = std::getenv ("XDG_DATA_HOME");

        if (xdg != nullptr && xdg[0] == '/')
            return juce::File (juce::CharPointer_UTF8 (xdg));

        return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".local/share");
    }

    juce::String DesktopRegistration::quoteExecArgument (const juce::String& argument)
    {
        // Inside double quotes the desktop entry format reserves ", `, $ and \; a % is doubled as a
        // field code would be read otherwise. The string escapes of the file come on top.
        juce::String quoted;

        for (auto c : argument)
        {
            if (c == '"' || c == '`' || c == '$' || c == '\\')
                quoted << '\\';

            if (c == '%')
                quoted << '%';

            quoted << juce::String::charToString (c);
        }

        return escapeEntryValue ("\"" + quoted + "\"");
    }

    juce::String DesktopRegistration::makeDesktopEntry (const Application& application)
    {
        juce::StringArray types;

        for (const auto& t : application.fileTypes)
            types.addIfNotAlreadyThere (t.mimeType);

        juce::String text;
        text << "[Desktop Entry]\n"
             << "Type=Application\n"
             << "Version=1.4\n"
             << "Name=" << escapeEntryValue (application.name) << "\n"
             << "Comment=" << escapeEntryValue (application.comment) << "\n"
             << "Exec=" << quoteExecArgument (application.executable.getFullPathName()) << " %F\n"
             << "Terminal=false\n"
             << "Categories=AudioVideo;Audio;Music;\n"
             << "MimeType=" << types.joinIntoString (";") << ";\n";
        return text;
    }

    juce::String DesktopRegistration::makeMimePackage (const Application& application)
    {
        juce::XmlElement root ("mime-info");
        root.setAttribute ("xmlns", "http://www.freedesktop.org/standards/shared-mime-info");

        for (const auto& t : application.fileTypes)
        {
            auto* type = root.createNewChildElement ("mime-type");
            type->setAttribute ("type", t.mimeType);
            type->createNewChildElement ("comment")->addTextElement (t.description);

            // Our own extensions win over a guess from the content.
            auto* glob = type->createNewChildElement ("glob");
            glob->setAttribute ("pattern", "*." + t.extension.toLowerCase());
            glob->setAttribute ("weight", 60);
        }

        juce::XmlElement::TextFormat format;
        format.newLineChars = "\n";
        return root.toString (format);
    }

    DesktopRegistration::Outcome DesktopRegistration::registerApplication (const Application& application, const juce::File& dataHome)
    {
        Outcome outcome;

        if (application.id.isEmpty() || ! application.id.containsOnly ("abcdefghijklmnopqrstuvwxyz0123456789-_."))
        {
            outcome.result = juce::Result::fail ("not a desktop entry name: \"" + application.id + "\"");
            return outcome;
        }

        const auto applications = dataHome.getChildFile ("applications");
        const auto mime = dataHome.getChildFile ("mime");

        outcome.result = writeIfChanged (mime.getChildFile ("packages").getChildFile (application.id + ".xml"),
                                         makeMimePackage (application), outcome.mimePackageWritten);

        if (outcome.result.failed())
            return outcome;

        outcome.result = writeIfChanged (applications.getChildFile (application.id + ".desktop"),
                                         makeDesktopEntry (application), outcome.desktopEntryWritten);

        if (outcome.mimePackageWritten)
            Launcher::run ({ "update-mime-database", mime.getFullPathName() }, true, cacheToolTimeoutMs);

        if (outcome.desktopEntryWritten)
            Launcher::run ({ "update-desktop-database", applications.getFullPathName() }, true, cacheToolTimeoutMs);

        return outcome;
    }
}
