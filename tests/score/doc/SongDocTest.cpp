#include "DocTestSupport.h"

#include "app/AppSettings.h"
#include "app/SettingsHost.h"

#include "commands/framework/ActionCategoty.h"
#include "commands/framework/ActionManager.h"
#include "commands/framework/EventListener.h"
#include "commands/framework/EventManager.h"
#include "commands/framework/UpdateEvent.h"
#include "score/doc/Caret.h"
#include "score/doc/MidiPlayer.h"
#include "score/layout/SongManager.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "platform/Launcher.h"
#include "score/doc/DocumentHost.h"
#include "score/doc/InputStreamBase.h"
#include "score/doc/OutputStreamBase.h"
#include "score/doc/SongDoc.h"
#include "score/doc/SongDocFactory.h"
#include "score/doc/SongWriterHandle.h"
#include "score/model/AudioTrackData.h"
#include "score/model/GSarnset.h"
#include "score/model/SongEquality.h"
#include "score/model/Track.h"
#include "support/TestHelpers.h"

namespace pvl::test
{
    // Named rather than anonymous: the tests derived from the fixture have linkage.
    namespace song_doc_test
    {
        /** Answers the dialogs from a script and records the error messages. */
        struct ScriptedHost : DocumentHost
        {
            ScriptedHost()                       { DocumentHost::setInstance (this); }
            ~ScriptedHost() override             { DocumentHost::setInstance (nullptr); }

            juce::String chooseFile (const FileRequest&) override           { return chosenPath; }
            bool askOkCancel (const juce::String&, const juce::String&, const juce::String&, const juce::String&) override { return true; }
            int askYesNoCancel (const juce::String&, const juce::String&, const juce::String&, const juce::String&, const juce::String&) override { return answer; }
            void showErrorAsync (const juce::String& message) override      { errors.add (message); }
            std::unique_ptr<juce::Component> showBusyMessage (const juce::String&, const juce::String&) override { return {}; }
            juce::File getDownloadFolder() override                         { return downloads; }
            AppSettings* getSettings() override                             { return settings; }

            AppSettings* settings = nullptr;
            juce::String chosenPath;
            int answer = 0;
            juce::StringArray errors;
            juce::File downloads = makeTempFolder ("downloads");
        };

        /** A foreign format: content starting with "FAKE" becomes the song the test prepared. */
        struct ForeignReader : InputStreamBase
        {
            void attach (SongReadHandle& h, const juce::String& p, std::shared_ptr<juce::InputStream> s) override
            {
                InputStreamBase::attach (h, p, s);
                stream = std::move (s);
            }
            void finish() override                       { stream.reset(); }
            bool canRead() override                      { return stream->readString() == "FAKE"; }
            std::shared_ptr<Song> read() override        { return song; }
            FileFormat getFileFormat() const override    { return { "Fake", "fake", false }; }

            std::shared_ptr<juce::InputStream> stream;
            std::shared_ptr<Song> song;
        };

        /** Writes a few bytes, then fails as a full disk or a broken exporter would. */
        struct ThrowingWriter : OutputStreamBase
        {
            void attach (SongWriterHandle& h, std::shared_ptr<juce::OutputStream> s) override
            {
                OutputStreamBase::attach (h, s);
                stream = std::move (s);
            }
            void write (const std::shared_ptr<Song>&) override
            {
                *stream << "partial output";
                throw std::runtime_error ("exporter failed");
            }
            void finish() override                       { stream.reset(); }
            FileFormat getFileFormat() const override    { return { "Broken", "boom", false }; }

            std::shared_ptr<juce::OutputStream> stream;
        };

        class SongDocTest : public ::testing::Test
        {
        protected:
            SongDocTest()  { factory.buildTemplates(); }

            ScriptedHost host;
            SongDocFactory factory;
            juce::File folder = makeTempFolder ("songs");

            std::shared_ptr<ForeignReader> addForeignReader()
            {
                auto reader = std::make_shared<ForeignReader>();
                factory.getFormatRegistry()->addReader (reader);
                return reader;
            }

            std::shared_ptr<Song> makeForeignSong (bool withAudio)
            {
                auto song = factory.getSongFactory()->createSong();
                SongDocFactory::initNewSong (*factory.getSongManager(), *song, 0);
                song->getScoreTracks().front()->setName ("   ");
                song->insertTrack (factory.getSongManager()->createScoreTrack (song.get(), 26), -1);

                // Numbers as another program may leave them: loading renumbers the tracks.
                song->getScoreTracks()[0]->setNumber (5);
                song->getScoreTracks()[1]->setNumber (9);
                song->reindexTracks();

                if (withAudio)
                {
                    auto audio = factory.getSongFactory()->createAudioTrackData();
                    audio->setFileData (juce::MemoryBlock ("RIFF....WAVE", 12), "take.wav");
                    song->getAudioTracks().front()->setAudioData (audio);
                }

                return song;
            }

            static bool allScoreTracksLocked (const Song& song)
            {
                for (auto& t : song.getScoreTracks())
                    if (! t->isLocked())
                        return false;
                return true;
            }
        };
    }
    using namespace song_doc_test;

    TEST_F (SongDocTest, NewSongFromTemplateSavesAsAnArchiveThatOutsideToolsReadAndReopensUnchanged)
    {
        ASSERT_EQ (factory.getTemplateCount(), 9);
        EXPECT_EQ (factory.getTemplate (0)->name, "Blank Steel-String Guitar Song");
        EXPECT_EQ (factory.getTemplate (8)->name, "Blank Drum Kit Song");
        EXPECT_EQ (factory.findAudioTemplate(), 0);

        auto document = factory.newFromTemplate (0);
        ASSERT_NE (document, nullptr);
        EXPECT_EQ (document->getSong()->countMeasureHeaders(), 8);
        EXPECT_EQ (document->getSong()->countScoreTracks(), 1);
        EXPECT_EQ (document->getDisplayName(), "Untitled");

        const auto file = folder.getChildFile ("new song.song");
        EXPECT_EQ (document->saveToFileWithFeedback (file.getFullPathName(), false, true), 0);
        EXPECT_TRUE (document->isNative());
        EXPECT_FALSE (document->isChanged());
        EXPECT_EQ (document->getDisplayName(), "new song");

        const auto script = "import sys, zipfile, xml.etree.ElementTree as ET\n"
                            "z = zipfile.ZipFile(sys.argv[1])\n"
                            "names = z.namelist()\n"
                            "doc = z.read('the_song.dat')\n"
                            "assert doc.endswith(b'\\0') and not doc.endswith(b'\\0\\0')\n"
                            "print(names[0], repr(z.read(names[0])), names[-1], ET.fromstring(doc[:-1]).tag)\n";
        const auto outcome = plat::Launcher::run ({ "python3", "-c", script, file.getFullPathName() }, true, 30000);
        ASSERT_TRUE (outcome.succeeded()) << outcome.errorMessage << outcome.output;
        EXPECT_EQ (outcome.output.trim(), "version.info b'3.1\\x00' the_song.dat Score");

        auto reopened = factory.openDocument (file.getFullPathName(), false);
        ASSERT_NE (reopened, nullptr) << host.errors.joinIntoString ("\n");
        EXPECT_TRUE (songsEqual (*document->getSong(), *reopened->getSong()));
        EXPECT_TRUE (reopened->isNative());
        EXPECT_FALSE (reopened->isChanged());
        EXPECT_TRUE (reopened->getActionManager().getHistory().empty());
        EXPECT_EQ (reopened->getFilePath(), file.getFullPathName());
        EXPECT_EQ (SongDocFactory::getAudioHoldCounter().load(), 0);
    }

    TEST_F (SongDocTest, AFailingWriterLeavesThePreviousFileAsItWas)
    {
        factory.getFormatRegistry()->addWriter (std::make_shared<ThrowingWriter>());
        auto document = factory.newFromTemplate (1);

        const auto target = folder.getChildFile ("export.boom");
        const juce::MemoryBlock previous ("the previous export\0\1\2", 22);
        ASSERT_TRUE (target.replaceWithData (previous.getData(), previous.getSize()));

        const auto path = target.getFullPathName();
        EXPECT_EQ (document->saveToFile (path), "Failed to save document to the file \"" + path + "\".");

        juce::MemoryBlock after;
        ASSERT_TRUE (target.loadFileAsData (after));
        EXPECT_EQ (after, previous);
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);

        EXPECT_EQ (document->saveToFileWithFeedback (path, false, true), 2);
        EXPECT_TRUE (document->isChanged());
        ASSERT_EQ (host.errors.size(), 1);
        EXPECT_EQ (host.errors[0], "An error occurred while trying to save \"Untitled\" to the file: \n" + path
                                       + "\n\nFailed to save document to the file \"" + path + "\".");

        // A name without a writer fails through the registry and leaves nothing behind.
        EXPECT_EQ (document->saveToFile (folder.getChildFile ("x.nowriter").getFullPathName()),
                   "Failed to save document to the file \"" + folder.getChildFile ("x.nowriter").getFullPathName() + "\".");
        EXPECT_FALSE (folder.getChildFile ("x.nowriter").exists());
    }

    TEST_F (SongDocTest, ImportsAreLockedOnlyWhenTheirAudioTracksHoldAudio)
    {
        auto reader = addForeignReader();
        const auto file = folder.getChildFile ("import.fake");
        file.replaceWithText ("FAKE");

        for (const bool withAudio : { false, true })
        {
            SCOPED_TRACE (withAudio ? "with audio" : "without audio");
            reader->song = makeForeignSong (withAudio);
            auto document = factory.openDocument (file.getFullPathName(), false);
            ASSERT_NE (document, nullptr) << host.errors.joinIntoString ("\n");

            const auto& song = *document->getSong();
            EXPECT_EQ (allScoreTracksLocked (song), withAudio);
            EXPECT_FALSE (document->isNative());
            EXPECT_TRUE (document->isChanged());
            EXPECT_EQ (song.getScoreTracks()[0]->getName(), "");
            EXPECT_FALSE (song.getScoreTracks()[0]->isCollapsed());
            EXPECT_TRUE (song.getScoreTracks()[1]->isCollapsed());
            EXPECT_EQ (song.getPluginSets().size(), 1u);
            EXPECT_EQ (document->findTrack (1), song.getScoreTracks()[0]);
            EXPECT_EQ (document->findTrack (2), song.getScoreTracks()[1]);
            EXPECT_EQ (document->findTrack (9), nullptr);
            EXPECT_EQ (song.getNextTrackNumber(), 3);
            EXPECT_TRUE (file.existsAsFile());
        }
    }

    TEST_F (SongDocTest, OnlyTheHubsOwnDownloadedCopyIsDeletedAfterLoading)
    {
        auto source = factory.newFromTemplate (2);
        const auto name = juce::String (SongDoc::downloadedSongPrefix) + "Riff.song";
        const auto outside = folder.getChildFile (name);
        const auto inside = host.downloads.getChildFile (name);
        ASSERT_EQ (source->saveToFile (outside.getFullPathName()), "");
        ASSERT_TRUE (outside.copyFileTo (inside));

        // The same name in a folder of the user's is the user's file.
        auto users = factory.openDocument (outside.getFullPathName(), false);
        ASSERT_NE (users, nullptr);
        EXPECT_TRUE (outside.existsAsFile());
        EXPECT_EQ (users->getFilePath(), outside.getFullPathName());
        EXPECT_FALSE (users->isChanged());
        EXPECT_FALSE (allScoreTracksLocked (*users->getSong()));

        auto downloaded = factory.openDocument (inside.getFullPathName(), false);
        ASSERT_NE (downloaded, nullptr);
        EXPECT_FALSE (inside.exists());
        EXPECT_TRUE (downloaded->isDownloaded());
        EXPECT_EQ (downloaded->getDisplayName(), "Riff.song");
        EXPECT_EQ (downloaded->getFilePath(), "");
        EXPECT_TRUE (downloaded->isChanged());
        EXPECT_TRUE (allScoreTracksLocked (*downloaded->getSong()));
    }

    TEST_F (SongDocTest, AFailedLoadKeepsTheDocumentAsItWasAndReportsTheError)
    {
        auto document = factory.newFromTemplate (0);
        const auto file = folder.getChildFile ("mine.song");
        ASSERT_EQ (document->saveToFileWithFeedback (file.getFullPathName(), false, false), 0);
        const auto song = document->getSong();

        const auto junk = folder.getChildFile ("junk.song");
        junk.replaceWithText ("this is no song");

        EXPECT_EQ (document->openFile (junk.getFullPathName(), false), "Unsupported file format");
        EXPECT_EQ (document->getSong(), song);
        EXPECT_EQ (document->getFilePath(), file.getFullPathName());
        EXPECT_FALSE (document->isChanged());
        ASSERT_EQ (host.errors.size(), 1);
        EXPECT_EQ (host.errors[0], "There was an error while trying to load the file: \n" + junk.getFullPathName()
                                       + "\n\nUnsupported file format");

        bool showError = true;
        const auto missing = folder.getChildFile ("missing.song").getFullPathName();
        EXPECT_EQ (document->loadFromFile (missing, showError), "Failed to read document from the file \"" + missing + "\".");
        EXPECT_EQ (document->openFile (folder.getFullPathName(), false), "The file doesn't exist");

        EXPECT_EQ (factory.openDocument (junk.getFullPathName(), false), nullptr);
        EXPECT_EQ (SongDocFactory::getAudioHoldCounter().load(), 0);
    }

    TEST_F (SongDocTest, SaveAsAddsTheExtensionAndClosingAsksOnlyForChangedDocuments)
    {
        auto document = factory.newFromTemplate (3);
        EXPECT_EQ (document->askSaveChanges(), 0);

        document->markChanged();
        host.answer = 0;
        EXPECT_EQ (document->askSaveChanges(), 1);
        host.answer = 2;
        EXPECT_EQ (document->askSaveChanges(), 0);

        host.chosenPath = folder.getChildFile ("typed name").getFullPathName();
        host.answer = 1;
        EXPECT_EQ (document->askSaveChanges(), 0);
        EXPECT_TRUE (folder.getChildFile ("typed name.song").existsAsFile());
        EXPECT_EQ (document->getFilePath(), folder.getChildFile ("typed name.song").getFullPathName());
        EXPECT_FALSE (document->isChanged());

        host.chosenPath.clear();
        EXPECT_EQ (document->saveAs(), 1);
        EXPECT_EQ (document->fileForSaving (folder.getChildFile ("typed name.txt"), false).getFileName(), "typed name(2).song");
    }

    TEST_F (SongDocTest, DocumentIdIsTheHashOfThePath)
    {
        auto document = factory.newFromTemplate (0);

        // Values worked out by hand in 64-bit unsigned arithmetic over the code points.
        EXPECT_EQ (document->getDocumentId(), "20cbae1d1fa7b9");

        document->setFilePath (juce::CharPointer_UTF8 ("/home/k\xc3\xa5re/x.song"));
        EXPECT_EQ (document->getDocumentId(), "23aa173a8265c5ce");
    }

    TEST_F (SongDocTest, OnlyNativeSongsJoinTheRecentDocumentsAndTheTemporaryFolderIsForgotten)
    {
        SettingsHost settingsHost;
        AppSettings settings (settingsHost);
        settings.load();
        host.settings = &settings;

        auto paths = [] (juce::RecentlyOpenedFilesList& list) { return juce::StringArray::fromLines (list.toString()); };

        auto songFolder = makeTempFolder ("recent songs");
        auto native = songFolder.getChildFile ("riff.song");
        ASSERT_EQ (factory.newFromTemplate (0)->saveToFile (native.getFullPathName()), "");
        auto foreign = makeTempFolder ("imports").getChildFile ("take.fake");
        ASSERT_TRUE (foreign.replaceWithText ("FAKE"));
        addForeignReader()->song = makeForeignSong (false);

        // Saving a native song remembers it at once.
        auto saved = factory.newFromTemplate (1);
        ASSERT_EQ (saved->saveToFileWithFeedback (folder.getChildFile ("saved.song").getFullPathName(), false, true), 0);
        EXPECT_EQ (paths (settings.getRecentDocuments()), juce::StringArray (folder.getChildFile ("saved.song").getFullPathName()));

        // An opened native song joins both lists, an import only the folders, a plain load neither.
        ASSERT_EQ (factory.makeDocument (factory.getSongFactory()->createSong())->openFile (native.getFullPathName(), true), "");
        ASSERT_EQ (factory.makeDocument (factory.getSongFactory()->createSong())->openFile (foreign.getFullPathName(), true), "");
        ASSERT_EQ (factory.makeDocument (factory.getSongFactory()->createSong())->openFile (native.getFullPathName(), false), "");

        EXPECT_EQ (paths (settings.getRecentDocuments()),
                   juce::StringArray (native.getFullPathName(), folder.getChildFile ("saved.song").getFullPathName()));
        EXPECT_EQ (paths (settings.getRecentFolders()),
                   juce::StringArray (foreign.getParentDirectory().getFullPathName(), songFolder.getFullPathName(),
                                      folder.getFullPathName()));
        EXPECT_EQ (factory.makeDocument (factory.getSongFactory()->createSong())->getLastFolder(), foreign.getParentDirectory());

        // The lists reach the main settings file.
        auto stored = settings.getMainFile()->getValue ("recent.docs.list");
        EXPECT_TRUE (stored.contains ("riff.song")) << stored;

        // A song opened straight from the temporary folder is remembered nowhere.
        auto scratch = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("scratch", ".song");
        ASSERT_TRUE (native.copyFileTo (scratch));
        ASSERT_EQ (factory.makeDocument (factory.getSongFactory()->createSong())->openFile (scratch.getFullPathName(), true), "");
        scratch.deleteFile();
        EXPECT_EQ (paths (settings.getRecentDocuments()).size(), 2);
        EXPECT_EQ (paths (settings.getRecentFolders()).size(), 3);

        host.settings = nullptr;
    }
}

namespace pvl::test
{
    using namespace song_doc_test;

    TEST_F (SongDocTest, LoopRangeStaysWithinTheSong)
    {
        auto document = factory.newFromTemplate (0);

        while (document->getSong()->countMeasureHeaders() < 12)
            factory.getSongManager()->appendMeasure (document->getSong().get());

        struct Case { int loopStart, loopEnd, first, last; };
        const Case cases[] = { { 0, 0, 1, 12 }, { 3, 20, 3, 12 }, { 5, 3, 5, 5 }, { -2, 7, 1, 7 } };

        for (const auto& c : cases)
        {
            MidiPlayerMode mode;
            mode.loopFrom = c.loopStart;
            mode.loopTo = c.loopEnd;
            document->getMidiPlayer().setPlayerMode (mode);
            EXPECT_EQ (document->getLoopRange(), std::make_pair (c.first, c.last)) << c.loopStart << " to " << c.loopEnd;
        }
    }

    TEST_F (SongDocTest, CaretMovesAreAnnouncedWithTheirChangedParts)
    {
        auto document = factory.newFromTemplate (0);
        document->getCaret()->setPosition (1, MidiPlayer::songStartTick, 1, 95);
        document->takeCaretChanges();

        struct Listener : EventListener
        {
            void onEvent (EventBase& e) override
            {
                if (auto* update = dynamic_cast<UpdateEvent*> (&e); update != nullptr && update->getKind() == UpdateEvent::caretChanged)
                    bits.add (update->getFlags());
            }
            juce::Array<int> bits;
        } listener;

        document->getEventManager().addListener (UpdateEvent::updateType, &listener);
        const auto* beatBefore = document->getCaret()->getBeat();

        EXPECT_TRUE (document->moveCaretToMeasure (3));
        ASSERT_NE (document->getCaret()->getMeasure(), nullptr);
        EXPECT_EQ (document->getCaret()->getMeasure()->getHeader()->getNumber(), 3);
        EXPECT_EQ (document->getCurrentMeasure(), document->getCaret()->getMeasure());

        // Header and measure changed, the beat when the measures hold one; no note either side.
        const int beatBit = document->getCaret()->getBeat() != beatBefore ? 4 : 0;
        ASSERT_EQ (listener.bits.size(), 1);
        EXPECT_EQ (listener.bits[0], 1 | 2 | beatBit);
        EXPECT_EQ (document->takeCaretChanges(), 0);

        EXPECT_FALSE (document->moveCaretToMeasure (0));
        EXPECT_FALSE (document->moveCaretToMeasure (document->getSong()->countMeasureHeaders() + 1));
        EXPECT_EQ (listener.bits.size(), 1);

        document->getEventManager().removeListener (UpdateEvent::updateType, &listener);
    }

    TEST_F (SongDocTest, SelectionAndTrackFoldingCoverEveryTrack)
    {
        auto document = factory.newFromTemplate (0);
        auto& song = *document->getSong();
        song.insertTrack (factory.getSongManager()->createScoreTrack (&song, 30), -1);
        factory.getSongManager()->applySongDefaults (&song, true);

        document->selectAll();
        EXPECT_EQ ((int) document->getSelection().size(), 2 * song.countMeasureHeaders());
        EXPECT_TRUE (document->clearSelection (true));
        EXPECT_TRUE (document->getSelection().empty());
        EXPECT_FALSE (document->clearSelection (true));

        const auto states = document->getCollapsedStates();

        for (const auto& [number, collapsed] : states)
            document->setTrackCollapsed (number, true);

        EXPECT_FALSE (document->anyTrackExpanded());
        EXPECT_TRUE (document->anyTrackCollapsed());

        document->restoreCollapsedStates (states);
        EXPECT_EQ (document->getCollapsedStates(), states);
        EXPECT_TRUE (document->anyTrackExpanded());
    }

    TEST_F (SongDocTest, EditingModeTogglesAndCommandNamesComeFromTheCommandManager)
    {
        auto document = factory.newFromTemplate (0);
        EXPECT_TRUE (document->isEditingEnabled());
        document->toggleEditingMode();
        EXPECT_FALSE (document->isEditingEnabled());
        document->toggleEditingMode();
        EXPECT_TRUE (document->isEditingEnabled());

        EXPECT_TRUE (document->getActionCategoryName (-12345).isEmpty());

        for (const auto& category : document->getActionManager().getCategories())
            EXPECT_EQ (document->getActionCategoryName (category->getId()), category->getName());

        document->applyDefaultPlayerMode();
        EXPECT_TRUE (document->isLoopEnabled());
        EXPECT_FALSE (document->isCountingDown());
        EXPECT_FALSE (document->isPlayerPaused());
    }
}
