#include "app/AppLog.h"

#include "app/SystemReport.h"
#include "platform/Clock.h"

namespace cmn
{
    namespace
    {
        constexpr int logThreadPollMs = 100;            // how often a waiting log thread looks at the clock
        constexpr int logFileBufferSize = 32768;
        constexpr int compressionLevel = 5;
        constexpr int hexLineLength = 60;
        constexpr int xmlLineWrapLength = 60;
        const char* const logLineEnd = "\r\n";

        // The log object's pointer is read without a lock by logEvent(); it is set and cleared
        // under the creation lock.
        std::atomic<AppLog*> instance { nullptr };

        juce::CriticalSection& getInstanceLock()
        {
            static juce::CriticalSection lock;
            return lock;
        }

        juce::String toCrLf (const juce::String& text)
        {
            return text.replace ("\r\n", "\n").replace ("\n", logLineEnd);
        }

        // Parameter keys become attribute names; a key that is not a valid XML name would make the
        // line unreadable, so its offending characters are replaced.
        juce::String toXmlName (const juce::String& key)
        {
            if (juce::XmlElement::isValidXmlName (key))
                return key;

            juce::String name;
            for (auto c : key)
            {
                const bool allowed = juce::CharacterFunctions::isLetterOrDigit (c) || c == '_' || c == '-' || c == '.';
                name += juce::String::charToString (allowed ? c : (juce::juce_wchar) '_');
            }

            if (name.isEmpty() || ! (juce::CharacterFunctions::isLetter (name[0]) || name[0] == '_'))
                name = "_" + name;

            return name;
        }

        void addAttributes (juce::XmlElement& element, const juce::StringPairArray& pairs)
        {
            auto& keys = pairs.getAllKeys();
            auto& values = pairs.getAllValues();

            for (int i = 0; i < keys.size(); ++i)
                element.setAttribute (toXmlName (keys[i]), values[i]);
        }
    }

    //==============================================================================
    AppLog::AppLog (const juce::String& version)
        : versionText (version)
    {
    }

    AppLog::~AppLog()
    {
        {
            const juce::ScopedLock sl (getInstanceLock());
            if (instance.load() == this)
                instance.store (nullptr);
        }

        if (auto* d = destination.get())
            d->shutDown();
    }

    bool AppLog::open (const juce::File& logFile, const juce::String& versionText)
    {
        const juce::ScopedLock sl (getInstanceLock());

        auto* log = instance.load();

        if (log == nullptr)
        {
            log = new AppLog (versionText);

            // Published only once its destination is in place, so that an event raised meanwhile
            // on another thread is dropped rather than racing with the set-up.
            const bool result = log->setLogFile (logFile);
            instance.store (log, std::memory_order_release);
            return result;
        }

        if (versionText.isNotEmpty())
            log->versionText = versionText;

        return log->setLogFile (logFile);
    }

    void AppLog::close()
    {
        const juce::ScopedLock sl (getInstanceLock());

        if (auto* log = instance.load())
        {
            log->logFile = juce::File();
            delete log;
        }
    }

    bool AppLog::isOpen()
    {
        const juce::ScopedLock sl (getInstanceLock());
        auto* log = instance.load();
        return log != nullptr && log->logFile != juce::File();
    }

    void AppLog::logEvent (const juce::String& eventName, const juce::StringPairArray& parameters, int eventType)
    {
        if (instance.load (std::memory_order_acquire) == nullptr)
            return;

        if (auto* analytics = juce::Analytics::getInstanceWithoutCreating())
            analytics->logEvent (eventName, parameters, eventType);
    }

    bool AppLog::getLogText (juce::String& output)
    {
        const juce::ScopedLock sl (getInstanceLock());

        if (auto* log = instance.load())
            return log->readLogText (output);

        return false;
    }

    juce::String AppLog::toHexLines (const juce::MemoryBlock& compressedData)
    {
        const auto hex = juce::String::toHexString (compressedData.getData(), (int) compressedData.getSize(), 1);

        if (hex.length() <= hexLineLength)
            return hex;

        juce::String text;
        text.preallocateBytes ((size_t) (hex.length() + hex.length() / hexLineLength * 2 + 8));

        for (int start = 0; start < hex.length(); start += hexLineLength)
            text << hex.substring (start, start + hexLineLength) << logLineEnd;

        return text << logLineEnd;
    }

    //==============================================================================
    bool AppLog::setLogFile (const juce::File& newLogFile)
    {
        if (logFile != juce::File() && logFile == newLogFile)
            return true;

        // Events go to one file at a time: the previous destination writes what it holds and
        // takes no more.
        if (auto* previous = destination.get())
            previous->shutDown();

        logFile = newLogFile;

        if (logFile.exists())
            logFile.deleteFile();

        logFile.getParentDirectory().createDirectory();

        auto* analytics = juce::Analytics::getInstance();
        analytics->setUserId ("Me");

        auto* newDestination = new FileAnalyticsDestination (logFile, versionText);
        destination = newDestination;
        analytics->addDestination (newDestination);
        return true;
    }

    bool AppLog::readLogText (juce::String& output)
    {
        if (logFile == juce::File())
            return false;

        if (auto* d = destination.get())
            d->flush();

        return readLogTextOf (logFile, output);
    }

    bool AppLog::readLogTextOf (const juce::File& file, juce::String& output)
    {
        juce::MemoryBlock content;
        if (! file.loadFileAsData (content) || content.isEmpty())
            return false;

        juce::MemoryOutputStream compressed;
        {
            juce::GZIPCompressorOutputStream zlib (compressed, compressionLevel);
            zlib.write (content.getData(), content.getSize());
            zlib.flush();
        }

        output = toHexLines (compressed.getMemoryBlock());
        return true;
    }

    bool AppLog::appendEventToFile (const juce::File& file, const juce::String& eventName,
                                    const juce::StringPairArray& parameters)
    {
        const auto elapsed = juce::Time::getCurrentTime() - file.getCreationTime();

        juce::XmlElement element ("ev");
        element.setAttribute ("time", juce::String ((juce::uint32) juce::jmax<juce::int64> (0, elapsed.inMilliseconds())));
        element.setAttribute ("name", eventName);

        if (parameters.size() > 0)
            addAttributes (*element.createNewChildElement ("params"), parameters);

        auto format = juce::XmlElement::TextFormat().withoutHeader();
        format.customEncoding = "UTF-8";
        format.lineWrapLength = xmlLineWrapLength;
        format.newLineChars = logLineEnd;

        juce::MemoryOutputStream block;
        element.writeTo (block, format);
        block << logLineEnd;

        juce::FileOutputStream out (file);
        return out.openedOk() && out.write (block.getData(), block.getDataSize()) && (out.flush(), out.getStatus().wasOk());
    }

    //==============================================================================
    AppLog::FileAnalyticsDestination::FileAnalyticsDestination (const juce::File& file, const juce::String& version)
        : juce::Thread ("log thread"),
          startTime (juce::Time::getMillisecondCounter()),
          createdAt (plat::Clock::get().getMilliseconds()),
          logFile (file),
          versionText (version.isNotEmpty() ? version
                                            : (juce::JUCEApplicationBase::getInstance() != nullptr
                                                   ? juce::JUCEApplicationBase::getInstance()->getApplicationVersion()
                                                   : juce::String()))
    {
        startThread();
    }

    AppLog::FileAnalyticsDestination::~FileAnalyticsDestination()
    {
        shutDown();
    }

    void AppLog::FileAnalyticsDestination::logEvent (const AnalyticsEvent& event)
    {
        const std::lock_guard<std::mutex> guard (queueLock);

        if (accepting)
            queue.push_back (event);
    }

    void AppLog::FileAnalyticsDestination::flush()
    {
        writeQueuedEvents (std::numeric_limits<size_t>::max());
    }

    void AppLog::FileAnalyticsDestination::shutDown()
    {
        {
            const std::lock_guard<std::mutex> guard (queueLock);
            accepting = false;
        }

        // The loop checks the exit flag at every wake-up and never blocks for longer than one
        // file write, so waiting without a bound is a join, never a kill.
        stopThread (-1);
        flush();
    }

    void AppLog::FileAnalyticsDestination::run()
    {
        // Timed from construction, not from whenever the thread gets going.
        auto passStart = createdAt;

        while (! threadShouldExit())
        {
            const auto now = plat::Clock::get().getMilliseconds();
            const auto elapsed = now - passStart;

            if (elapsed < batchPeriodMs)
            {
                wait ((int) juce::jmin<juce::int64> (batchPeriodMs - elapsed, logThreadPollMs));
                continue;
            }

            passStart = now;
            writeQueuedEvents ((size_t) maxBatchSize);
        }
    }

    void AppLog::FileAnalyticsDestination::writeQueuedEvents (size_t maxEvents)
    {
        const std::lock_guard<std::mutex> writeGuard (writeLock);

        std::vector<AnalyticsEvent> batch;
        {
            const std::lock_guard<std::mutex> queueGuard (queueLock);
            const auto count = juce::jmin (maxEvents, queue.size());
            batch.reserve (count);

            for (size_t i = 0; i < count; ++i)
            {
                batch.push_back (std::move (queue.front()));
                queue.pop_front();
            }
        }

        if (! batch.empty())
            writeEvents (batch);
    }

    void AppLog::FileAnalyticsDestination::writeEvents (const std::vector<AnalyticsEvent>& events)
    {
        juce::MemoryOutputStream block;

        if (headerPending)
        {
            headerPending = false;
            const auto header = toCrLf (createHeader());
            block.write (header.toRawUTF8(), header.getNumBytesAsUTF8());
        }

        auto format = juce::XmlElement::TextFormat().withoutHeader();
        format.customEncoding = "UTF-8";
        format.lineWrapLength = xmlLineWrapLength;
        format.newLineChars = logLineEnd;

        for (auto& event : events)
        {
            juce::XmlElement element ("ev");
            element.setAttribute ("time", juce::String ((juce::uint32) (event.timestamp - startTime)));

            if (event.name.isNotEmpty())
                element.setAttribute ("name", event.name);

            if (event.eventType != 0)
                element.setAttribute ("type", event.eventType);

            if (event.parameters.size() > 0)
                addAttributes (*element.createNewChildElement ("params"), event.parameters);

            if (event.userProperties.size() > 0)
                addAttributes (*element.createNewChildElement ("props"), event.userProperties);

            element.writeTo (block, format);
            block << logLineEnd;
        }

        if (block.getDataSize() == 0)
            return;

        // A log that cannot be opened loses this batch rather than holding events back forever.
        juce::FileOutputStream out (logFile, logFileBufferSize);
        if (out.openedOk())
            out.write (block.getData(), block.getDataSize());
    }

    juce::String AppLog::FileAnalyticsDestination::createHeader() const
    {
        return SystemReport::createReport (versionText)
             + "\nLog started: time=\"" + juce::String (juce::Time::getMillisecondCounter()) + "\"\n";
    }
}
