#pragma once

namespace cmn
{
    /** What the app-global object asks of the main client window. The client windows live in the
        user-interface kit above this library, so the app-global object reaches them through this
        interface (cmn::ClientWndBase implements it).

        Message thread only.
    */
    class IClientWindow
    {
    public:
        virtual ~IClientWindow() = default;

        /** Whether the document of the editor view shown may close (asking the user first when
            allowed); true when no editor view is shown. */
        virtual bool canCloseDocument (bool mayAskUser) = 0;

        /** Leaves the settings view when it is current; nothing otherwise. */
        virtual void closeLobbyView() = 0;

        /** Opens the settings view at a sheet and page, or selects them in the open one, later on
            the message thread. */
        virtual void showLobbyPageAsync (int sheetId, int pageId) = 0;
    };
}
