#pragma once

namespace kvn
{
    /** The interface of an engine plug-in: an object made by a library's "CreatePlugin" export
        and destroyed by its "ReleasePlugin" export, which the engine calls at fixed points of
        its start, frame and shutdown. This table of operations is the whole contract.
    */
    class Plugin
    {
    public:
        virtual ~Plugin() = default;

        /** The plug-in's own name; the engine does not call it. */
        virtual const char* getName() const = 0;

        /** At the engine's start (or when loaded with initialisation); 0 when it failed. */
        virtual int init() = 0;

        /** At the engine's shutdown; 0 when it failed. */
        virtual int shutdown() = 0;

        /** After the video mode was created again. */
        virtual void videoRestart() = 0;

        /** Early and late in every frame update. */
        virtual void update() = 0;
        virtual void postUpdate() = 0;

        /** In the render entry. */
        virtual void render() = 0;

        /** Once per physics step. */
        virtual void flush() = 0;

        /** In the swap entry. */
        virtual void swap() = 0;
    };

    /** The library exports, with C linkage. */
    using PluginCreateFunc = Plugin* (*)();
    using PluginReleaseFunc = void (*) (Plugin*);
}
