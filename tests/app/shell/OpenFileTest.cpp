#include "app/shell/RecoveryCopy.h"
#include "app/shell/SarnGlobal.h"
#include "app/shell/SarnClientWnd.h"
#include "app/shell/SarnFrameWindow.h"
#include "platform/PrivateFolder.h"
#include "score/doc/DocumentHost.h"
#include "score/doc/SongDoc.h"
#include "score/doc/SongDocFactory.h"
#include "../AppLogEvents.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
    using pvl::SarnGlobal;
    using Kind = SarnGlobal::FileKind;

    juce::File openLogFile()
    {
        return pvl::test::getTestHome().getChildFile (".config/Pelmor/Quendra Sarn/_app.log");
    }

    /** The application's document host with the save question answered by the test. */
    struct AnsweringHost final : pvl::DocumentHost
    {
        explicit AnsweringHost (pvl::DocumentHost& applicationHost) : inner (applicationHost)   { setInstance (this); }
        ~AnsweringHost() override                                   { setInstance (&inner); }

        pvl::AppSettings* getSettings() override                    { return inner.getSettings(); }
        juce::AudioFormatManager& getAudioFormatManager() override  { return inner.getAudioFormatManager(); }
        void showErrorAsync (const juce::String& message) override { errors.add (message); }
        std::unique_ptr<juce::Component> showBusyMessage (const juce::String&, const juce::String&) override { return {}; }
        int askYesNoCancel (const juce::String&, const juce::String&, const juce::String&, const juce::String&,
                            const juce::String&) override          { ++questions; return answer; }

        pvl::DocumentHost& inner;
        int answer = 2;     // "Discard changes"
        int questions = 0;
        juce::StringArray errors;
    };

    /** The application started in this process with its main window, as for a user. */
    class OpenFile : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            pvl::test::getTestHome().getChildFile (".config/Pelmor").deleteRecursively();
            setenv (cmn::AppBase::audioDeviceTypesVariable, "fake", 1);
            app = SarnGlobal::getInstance();
            app->startUp();
            app->initialiseWithCommandLine ({});
            host = std::make_unique<AnsweringHost> (pvl::DocumentHost::getInstance());
            frame = dynamic_cast<pvl::SarnFrameWindow*> (app->getMainWindow());
            ASSERT_NE (frame, nullptr);
            folder = pvl::test::makeTempFolder ("open");
        }

        void TearDown() override
        {
            host.reset();

            if (SarnGlobal::getInstanceWithoutCreating() != nullptr)
                stop();

            unsetenv (cmn::AppBase::audioDeviceTypesVariable);
        }

        void stop()
        {
            app->closeMainWindow();
            app->shutDown();
            SarnGlobal::deleteInstance();
        }

        std::shared_ptr<pvl::SongDoc> current()     { return app->getCurrentDocument(); }

        /** A song of the program's own format, written by its writer. */
        juce::File writeSong (const juce::String& name, const juce::File& where = {})
        {
            const auto file = (where == juce::File() ? folder : where).getChildFile (name);
            auto document = SarnGlobal::getDocumentFactory()->newDocument (0);

            // A recovery copy is written as the program writes one; a song as the user saves it.
            if (file.hasFileExtension (SarnGlobal::recoveryCopyExtension))
                EXPECT_EQ (pvl::RecoveryCopy::write (*document, file), "");
            else
                EXPECT_EQ (document->saveToFile (file.getFullPathName()), "");

            return file;
        }

        juce::File writeWave (const juce::String& name)
        {
            const auto file = folder.getChildFile (name);
            juce::WavAudioFormat wav;
            std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::FileOutputStream (file), 44100.0, 1, 16, {}, 0));
            juce::AudioBuffer<float> silence (1, 4410);
            silence.clear();
            writer->writeFromAudioSampleBuffer (silence, 0, silence.getNumSamples());
            return file;
        }

        int recentDocuments()   { return app->getAppSettings()->getRecentDocuments().getNumFiles(); }

        /** The events logged so far, with their parameters; closes the application. */
        juce::Array<pvl::test::LoggedEvent> stopAndReadLog()
        {
            host.reset();
            stop();
            return pvl::test::readLoggedEvents (openLogFile());
        }

        SarnGlobal* app = nullptr;
        pvl::SarnFrameWindow* frame = nullptr;
        std::unique_ptr<AnsweringHost> host;
        juce::File folder;
    };

    //==============================================================================
    TEST_F (OpenFile, TheKindOfAFileComesFromTheExtensionOfItsOwnName)
    {
        const auto wave = writeWave ("take.WAV");
        const auto song = writeSong ("tab.gp5.song");

        struct Case
        {
            juce::String path;
            Kind kind;
        };

        const Case cases[] = {
            { "/songs/set.qnplgs", Kind::pluginSet },
            { "/songs/SET.QNPLGS", Kind::pluginSet },
            { "relative.qnplgs", Kind::pluginSet },
            { "/presets/lead.qnvorn", Kind::vornPreset },
            { "/presets/all.QNVORN_backup", Kind::vornPreset },
            { "/presets/all.qnvorn_backup2", Kind::song },
            { "/presets.qnvorn/lead", Kind::song },       // the dot lies in a folder's name
            { "/a.qnplgs/b.c/song", Kind::song },
            { wave.getFullPathName(), Kind::audio },
            { folder.getChildFile ("missing.wav").getFullPathName(), Kind::song },
            { folder.getFullPathName(), Kind::song },
            { song.getFullPathName(), Kind::song },
            { "", Kind::song },
        };

        for (const auto& c : cases)
            EXPECT_EQ (app->getFileKind (c.path), c.kind) << c.path;
    }

    TEST_F (OpenFile, ASongOpensRememberedAndARecoveryCopyOpensUntitledModifiedAndGoes)
    {
        const auto song = writeSong ("Riff.song");
        const auto before = recentDocuments();

        ASSERT_TRUE (app->openFile (frame, song.getFullPathName(), 0));
        ASSERT_NE (current(), nullptr);
        EXPECT_EQ (current()->getFilePath(), song.getFullPathName());
        EXPECT_FALSE (current()->isModified());
        EXPECT_TRUE (song.existsAsFile());
        EXPECT_EQ (recentDocuments(), before + 1);

        const auto copy = writeSong ("temp_1f.crash_restore", plat::PrivateFolder::getTempFolder());
        const auto remembered = recentDocuments();

        ASSERT_TRUE (app->openFile (frame, copy.getFullPathName(), SarnGlobal::openRecoveryCopy));
        ASSERT_NE (current(), nullptr);
        EXPECT_EQ (current()->getFilePath(), "");
        EXPECT_EQ (current()->getDisplayName(), "Untitled");
        EXPECT_TRUE (current()->isModified());
        EXPECT_FALSE (copy.exists());
        EXPECT_EQ (recentDocuments(), remembered);

        // Flag 0x4 alone: opened unmodified and not remembered.
        const auto other = writeSong ("Other.song");
        ASSERT_TRUE (app->openFile (frame, other.getFullPathName(), SarnGlobal::openWithoutRemembering));
        EXPECT_EQ (current()->getFilePath(), other.getFullPathName());
        EXPECT_FALSE (current()->isModified());
        EXPECT_EQ (recentDocuments(), remembered);
        EXPECT_TRUE (other.existsAsFile());
    }

    TEST_F (OpenFile, WhenTheUserKeepsTheCurrentSongNothingOpensYetAFileToDeleteGoes)
    {
        const auto song = writeSong ("Keep.song");
        ASSERT_TRUE (app->openFile (frame, song.getFullPathName(), 0));
        const auto kept = current();
        kept->markChangedAndNotify (true);

        const auto copy = writeSong ("temp_2e.crash_restore", plat::PrivateFolder::getTempFolder());
        host->answer = 3;   // "Cancel"

        EXPECT_FALSE (app->openFile (frame, copy.getFullPathName(), SarnGlobal::openRecoveryCopy));
        EXPECT_EQ (host->questions, 1);
        EXPECT_EQ (current(), kept);
        EXPECT_TRUE (kept->isModified());
        EXPECT_FALSE (copy.exists());

        // The same with flags 0 keeps the file.
        const auto other = writeSong ("Other.song");
        EXPECT_FALSE (app->openFile (frame, other.getFullPathName(), 0));
        EXPECT_TRUE (other.existsAsFile());
        EXPECT_EQ (current(), kept);

        // "Discard changes" lets the new one in.
        host->answer = 2;
        EXPECT_TRUE (app->openFile (frame, other.getFullPathName(), 0));
        EXPECT_NE (current(), kept);
    }

    TEST_F (OpenFile, PresetsAndPluginSetsAreHandledButAnswerFalseAndNothingOpensAnEmptyPath)
    {
        const auto song = writeSong ("Base.song");
        ASSERT_TRUE (app->openFile (frame, song.getFullPathName(), 0));
        const auto base = current();

        const auto preset = folder.getChildFile ("Lead.qnvorn");
        ASSERT_TRUE (preset.replaceWithText ("<preset/>"));
        const auto pluginSet = folder.getChildFile ("Chain.QNPLGS");
        ASSERT_TRUE (pluginSet.replaceWithText ("<set/>"));
        const auto wave = writeWave ("Take.wav");

        EXPECT_FALSE (app->openFile (frame, preset.getFullPathName(), 0));
        EXPECT_FALSE (app->openFile (frame, pluginSet.getFullPathName(), SarnGlobal::openDeletingFile));
        EXPECT_EQ (current(), base);
        EXPECT_TRUE (preset.existsAsFile());
        EXPECT_TRUE (pluginSet.existsAsFile());

        // Nothing to open: true, and the song stays.
        EXPECT_TRUE (app->openFile (frame, {}, 0));
        EXPECT_TRUE (app->openFile (frame, folder.getChildFile ("missing.song").getFullPathName(), SarnGlobal::openDeletingFile));
        EXPECT_EQ (current(), base);

        EXPECT_TRUE (app->openFile (frame, wave.getFullPathName(), 0));
        EXPECT_NE (current(), base);

        // An unreadable song: false; the factory has reported it and the song shown stays.
        const auto broken = folder.getChildFile ("Broken.gp5");
        ASSERT_TRUE (broken.replaceWithText ("not a song"));
        const auto audioSong = current();
        EXPECT_FALSE (app->openFile (frame, broken.getFullPathName(), 0));

        pvl::test::runMessageLoopFor (50);
        const auto events = stopAndReadLog();

        const auto find = [&events] (const juce::String& name) -> juce::String
        {
            for (const auto& e : events)
                if (e.name == name)
                    return e.parameters["file"];

            return "(none)";
        };

        EXPECT_EQ (find ("app_open_vorn"), preset.getFullPathName());
        EXPECT_EQ (find ("app_open_plg"), pluginSet.getFullPathName());
        EXPECT_EQ (find ("app_open_audio"), wave.getFullPathName());
        EXPECT_EQ (find ("app_open_song"), song.getFullPathName());
    }

    TEST_F (OpenFile, TheCommandLineOpensTheFirstFileThatOpensAndOnlyOurOwnRecoveryCopyIsDeleted)
    {
        const auto privateFolder = plat::PrivateFolder::getTempFolder();

        struct Case
        {
            const char* options;
            juce::File file;
            int flags;
        };

        const auto copyName = "temp_3d.crash_restore";
        const Case cases[] = {
            { "-r", privateFolder.getChildFile (copyName), SarnGlobal::openRecoveryCopy },
            { "--RESTART", privateFolder.getChildFile ("temp_3d.CRASH_RESTORE"), SarnGlobal::openRecoveryCopy },
            { "", privateFolder.getChildFile (copyName), 0 },
            { "-m", privateFolder.getChildFile (copyName), 0 },
            { "-r", folder.getChildFile (copyName), 0 },               // a file of the user's
            { "-r", privateFolder.getChildFile ("temp_3d.song"), 0 },
            { "-r", privateFolder.getChildFile ("sub/temp_3d.crash_restore"), SarnGlobal::openRecoveryCopy },
        };

        for (const auto& c : cases)
        {
            const pvl::SarnCmdLineParser parser (juce::String (c.options) + " " + c.file.getFullPathName().quoted());
            EXPECT_EQ (SarnGlobal::getCommandLineOpenFlags (c.file.getFullPathName(), parser), c.flags)
                << c.options << " " << c.file.getFullPathName();
        }

        // The first file that opens is shown; a missing and an unreadable one are passed over.
        const auto broken = folder.getChildFile ("Broken.gp4");
        ASSERT_TRUE (broken.replaceWithText ("no song"));
        const auto first = writeSong ("First.song");
        const auto second = writeSong ("Second.song");

        const pvl::SarnCmdLineParser parser ("\"" + folder.getChildFile ("missing.song").getFullPathName() + "\" "
                                             + broken.getFullPathName() + " " + first.getFullPathName() + " "
                                             + second.getFullPathName());
        app->openCommandLineFiles (frame, parser);
        ASSERT_NE (current(), nullptr);
        EXPECT_EQ (current()->getFilePath(), first.getFullPathName());

        // A copy named without the restart option is an ordinary song: remembered and kept.
        const auto copy = writeSong (copyName, privateFolder);
        app->openCommandLineFiles (frame, pvl::SarnCmdLineParser (copy.getFullPathName().quoted()));
        EXPECT_EQ (current()->getFilePath(), copy.getFullPathName()) << host->errors.joinIntoString ("|");
        EXPECT_FALSE (current()->isModified());
        EXPECT_TRUE (copy.existsAsFile());

        app->openCommandLineFiles (frame, pvl::SarnCmdLineParser ("-r " + copy.getFullPathName().quoted()));
        EXPECT_EQ (current()->getFilePath(), "");
        EXPECT_TRUE (current()->isModified());
        EXPECT_FALSE (copy.exists());
    }
}
