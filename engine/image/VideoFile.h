#pragma once

namespace kvn
{
    /** The interface of video files. No format is implemented: load() always fails. */
    class VideoFile
    {
    public:
        virtual ~VideoFile() = default;

        /** Reports the name as of an unknown type and returns null. */
        static VideoFile* load (const char* name);

        virtual int getWidth() const = 0;
        virtual int getHeight() const = 0;
        virtual float getLength() const = 0;
        virtual float getFrameRate() const = 0;
        virtual int getNumFrames() const = 0;
        virtual int seek (float time) = 0;
        virtual float tell() const = 0;
        virtual int readFrame (unsigned char* pixels) = 0;
        virtual int isPlaying() const = 0;
    };
}
