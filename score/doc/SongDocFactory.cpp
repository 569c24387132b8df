#include "score/doc/SongDocFactory.h"

#include "app/BinResManager.h"
#include "score/doc/DocumentHost.h"
#include "score/doc/FileFormatManager.h"
#include "score/doc/SongDoc.h"
#include "score/doc/Transport.h"
#include "score/layout/SongManager.h"
#include "score/model/AudioTrackData.h"
#include "score/model/GeneralMidiTables.h"
#include "score/model/Song.h"
#include "score/layout/SongFactoryImpl.h"
#include "score/model/SongFactory.h"
#include "score/model/Track.h"

namespace pvl
{
    SongDocFactory::CreationScope::CreationScope (bool withWaitCursor) : waitCursor (withWaitCursor)
    {
        if (waitCursor)
            juce::MouseCursor::showWaitCursor();

        ++getAudioHoldCounter();
    }

    SongDocFactory::CreationScope::~CreationScope()
    {
        --getAudioHoldCounter();

        if (waitCursor)
            juce::MouseCursor::hideWaitCursor();
    }

    std::atomic<int>& SongDocFactory::getAudioHoldCounter() noexcept
    {
        static std::atomic<int> counter { 0 };
        return counter;
    }

    //==============================================================================
    SongDocFactory::SongDocFactory()
        : formatRegistry (std::make_shared<FileFormatManager>()),
          songFactory (std::make_shared<SongFactoryImpl>()),
          songManager (std::make_shared<SongManager> (songFactory))
    {
    }

    SongDocFactory::~SongDocFactory()
    {
        templates.clear();
        songManager.reset();
        songFactory.reset();
        formatRegistry.reset();
    }

    std::shared_ptr<SongDoc> SongDocFactory::makeDocument (std::shared_ptr<Song> song)
    {
        return std::make_shared<SongDoc> (formatRegistry, songFactory, songManager, std::move (song));
    }

    std::shared_ptr<SongDoc> SongDocFactory::openDocument (const juce::String& path, bool remember)
    {
        const CreationScope scope (true);

        auto document = makeDocument (songFactory->createSong());
        const auto error = path.isEmpty() ? document->openWithChooser() : document->openFile (path, remember);

        if (error.isNotEmpty())
            return {};

        document->getTransport().loadSettings();
        return document;
    }

    void SongDocFactory::initNewSong (SongManager& manager, Song& song, int instrument)
    {
        manager.initNewSong (&song, instrument);

        // A fresh track's option is "unset" (-1), which its file form cannot hold: start with
        // the value the song will have once saved and opened again.
        for (auto& track : song.getScoreTracks())
            track->setOption (track->validateOption (track->getOption()));
    }

    std::shared_ptr<SongDoc> SongDocFactory::newFromTemplate (int templateIndex)
    {
        const CreationScope scope (true);

        auto song = songFactory->createSong();

        if (song == nullptr)
            return {};

        if (juce::isPositiveAndBelow (templateIndex, templates.size()))
            initNewSong (*songManager, *song, templates[templateIndex]->instrument);

        auto document = makeDocument (song);
        document->clear();
        return document;
    }

    std::shared_ptr<SongDoc> SongDocFactory::createFromAudio (const juce::String& audioPath)
    {
        const CreationScope scope (false);
        auto busy = DocumentHost::getInstance().showBusyMessage ("Creating a new song from an audio...", {});

        if (! isAudioFile (audioPath))
            return {};

        const juce::File file (audioPath);

        if (file.getSize() > AudioTrackData::maxFileBytes)
            return {};

        juce::MemoryBlock data;

        if (! file.loadFileAsData (data))
            return {};

        auto document = newFromTemplate (juce::jmax (0, findAudioTemplate()));

        if (document == nullptr || document->getSong() == nullptr)
            return {};

        auto audio = songFactory->createAudioTrackData();
        audio->setFileData (data, file.getFileName());

        const auto& audioTracks = document->getSong()->getAudioTracks();

        if (audioTracks.empty())
            return {};

        audioTracks.front()->setAudioData (audio);

        if (audioTracks.front()->getAudioData() != audio)
            return {};

        document->updateViews (0);
        document->rebuildPlaybackMap();
        return document;
    }

    //==============================================================================
    void SongDocFactory::buildTemplates()
    {
        templates.clear();

        const auto& instruments = getMidiInstruments();
        const auto colour = juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::Label::textColourId);

        for (const auto& [instrument, iconId] : templateSpecs)
        {
            auto* entry = templates.add (new Template());
            entry->instrument = instrument;
            const auto instrumentName = juce::isPositiveAndBelow (instrument, (int) instruments.size())
                                            ? instruments[(size_t) instrument].getName() : juce::String();
            entry->name = juce::String ("Blank INSTR Song").replace ("INSTR", instrumentName);
            entry->icon = cmn::BinResManager::loadSvgDrawableFromResource (iconId, colour);
        }
    }

    int SongDocFactory::findAudioTemplate() const
    {
        for (int i = 0; i < templates.size(); ++i)
            if (templates[i]->instrument == audioTemplateInstrument)
                return i;

        return -1;
    }

    int SongDocFactory::getTemplateInstrument (int index) const
    {
        auto* entry = templates[index];
        return entry != nullptr ? entry->instrument : -1;
    }

    //==============================================================================
    juce::String SongDocFactory::browseForFile (bool forLoading, const juce::String& initialPath, int filterIndex)
    {
        return formatRegistry->browseForFile (forLoading, initialPath, filterIndex);
    }

    juce::String SongDocFactory::browseForAudio (bool forLoading, const juce::String& initialPath)
    {
        return formatRegistry->browseForAudioFile (forLoading, initialPath);
    }

    bool SongDocFactory::isAudioFile (const juce::String& path) const
    {
        return formatRegistry->isAudioFile (path);
    }
}
