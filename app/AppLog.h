#pragma once

#include <juce_analytics/juce_analytics.h>
#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <deque>
#include <mutex>
#include <vector>

namespace cmn
{
    /** The application log: one text file in the user's data folder that begins with a report of
        the system and then receives one small XML element for every analytics event that any part
        of the program raises.

        Events are raised from any thread with logEvent(). On the calling thread an event costs a
        copy into a queue; the thread "log thread" appends the queued events to the file in batches
        of at most 20, one batch per second, so no caller ever waits for the disk.
    */
    class AppLog final : public juce::DeletedAtShutdown
    {
    public:
        //==============================================================================
        /** Opens the log on the given file, which is emptied first. The version text starts the
            system report; without one, the running JUCE application's version is used.
            Returns false when called while the log object is being created.
            Opened once at start-up: moving an open log to another file while other threads
            raise events is not supported. */
        static bool open (const juce::File& logFile, const juce::String& versionText = {});

        /** Writes out what is still queued, closes the log and deletes the log object; events
            raised afterwards are dropped. */
        static void close();

        /** True while the log is open on a file. */
        static bool isOpen();

        /** Records an analytics event; callable from any thread, dropped while the log is closed. */
        static void logEvent (const juce::String& eventName,
                              const juce::StringPairArray& parameters = {},
                              int eventType = 0);

        /** Answers the whole log, zlib-compressed, as hexadecimal text (see toHexLines), after
            writing out every queued event. False when the log is closed, missing or empty. */
        static bool getLogText (juce::String& output);

        /** Appends one event to the file of a log that no process writes any more (the log of a
            program that crashed), in the form of the log thread; its time counts from the file's
            creation. False when the file cannot be written. */
        static bool appendEventToFile (const juce::File& logFile, const juce::String& eventName,
                                       const juce::StringPairArray& parameters = {});

        /** The text of getLogText for any log file; false when it is missing or empty. */
        static bool readLogTextOf (const juce::File& logFile, juce::String& output);

        /** The text form of compressed log data: lower-case hexadecimal, a blank between bytes,
            cut into lines of 60 characters ending in CR LF plus a closing empty line when the text
            is longer than one line. */
        static juce::String toHexLines (const juce::MemoryBlock& compressedData);

        //==============================================================================
        /** Directs the log to a file (emptied first). Setting the file it already writes to changes nothing. */
        bool setLogFile (const juce::File& newLogFile);

        /** See getLogText. */
        bool readLogText (juce::String& output);

        ~AppLog() override;

        //==============================================================================
        /** Receives the analytics events and appends them to the log file in batches on its own
            thread. It belongs to juce::Analytics, which deletes it at shut-down. */
        class FileAnalyticsDestination final : public juce::AnalyticsDestination,
                                               private juce::Thread
        {
        public:
            /** Starts the log thread for the given file; the first batch is preceded by the system
                report that names the given version. */
            FileAnalyticsDestination (const juce::File& logFile, const juce::String& versionText);
            ~FileAnalyticsDestination() override;

            /** Queues one event; never touches the file. */
            void logEvent (const AnalyticsEvent& event) override;

            /** Writes every queued event now, from the calling thread. */
            void flush();

            /** Stops taking events, stops the log thread and writes what is still queued. */
            void shutDown();

            /** The file this destination appends to. */
            const juce::File& getLogFile() const noexcept    { return logFile; }

            /** The most events written in one pass of the log thread. */
            static constexpr int maxBatchSize = 20;

            /** The time from the start of one pass of the log thread to the next. */
            static constexpr int batchPeriodMs = 1000;

        private:
            void run() override;
            void writeQueuedEvents (size_t maxEvents);
            void writeEvents (const std::vector<AnalyticsEvent>& events);
            juce::String createHeader() const;

            const juce::uint32 startTime;          // event times are written relative to this
            const juce::int64 createdAt;           // on plat::Clock, for the batch timing
            const juce::File logFile;
            const juce::String versionText;

            std::mutex queueLock;                   // guards the queue and the accepting flag; never held for I/O
            std::deque<AnalyticsEvent> queue;
            bool accepting = true;

            std::mutex writeLock;                   // one writer at a time, so batches keep their order
            bool headerPending = true;

            JUCE_DECLARE_WEAK_REFERENCEABLE (FileAnalyticsDestination)
            JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FileAnalyticsDestination)
        };

    private:
        explicit AppLog (const juce::String& versionText);

        juce::File logFile;
        juce::WeakReference<FileAnalyticsDestination> destination;
        juce::String versionText;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AppLog)
    };
}
