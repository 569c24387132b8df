#include "ui/LobbyViewBase.h"
#include "app/AppBase.h"
#include "ui/ClientWndBase.h"
#include "ui/BaseLookAndFeel.h"
#include "ui/LobbySheetBase.h"

namespace cmn
{
    namespace
    {
        class ExitPage final : public LobbyPageBase
        {
        public:
            explicit ExitPage (LobbyViewBase* owner) : LobbyPageBase (LobbyViewBase::exitSheetId, owner, "Quit") {}
        };
    }

    LobbyViewBase::LobbyViewBase()
    {
        setOpaque (true);
        sheetList = std::make_unique<SheetListBox>();
        sheetList->setModel (this);
        sheetList->setRowHeight (juce::jmax (1, juce::roundToInt ((float) getAppLookAndFeel().lineHeight * 2.8f)));
        addAndMakeVisible (*sheetList);
    }

    LobbyViewBase::~LobbyViewBase()
    {
        // A page may have changed the audio device.
        if (auto* app = dynamic_cast<AppBase*> (AppGlobalHook::getInstanceWithoutCreating()))
            app->saveAudioDeviceState();

        floatingWindowsGuard.reset();
        backButton.reset();
        currentSheet = nullptr;
        sheets.clear();
        sheetList->setModel (nullptr);
        sheetList.reset();
    }

    //==============================================================================
    void LobbyViewBase::initialise (int sheetId, int pageId, ClientWndBase* mainWindow)
    {
        floatingWindowsGuard.reset();
        floatingWindowsGuard = std::make_unique<FloatingWindowsGuard>();

        backButton = std::make_unique<LobbyBackButton> (getBackButtonColour());
        backButton->setOpaque (false);
        backButton->setTooltip ("Back");
        backButton->addListener (this);
        addAndMakeVisible (*backButton);

        createSheets (sheetId, mainWindow);

        int widest = 0;

        for (auto* sheet : sheets)
            if (auto* group = dynamic_cast<LobbySheetBase*> (sheet))
                widest = juce::jmax (widest, group->listWidth);

        if (widest > 0)
            for (auto* sheet : sheets)
                if (auto* group = dynamic_cast<LobbySheetBase*> (sheet))
                    group->listWidth = widest;

        sheetList->updateContent();
        showSheetPage (sheetId, pageId);
    }

    void LobbyViewBase::showSheetPage (int sheetId, int pageId)
    {
        int sheetIndex = 0, pageIndex = 0;
        bool found = false;

        for (int i = 0; i < sheets.size(); ++i)
        {
            if (auto* page = dynamic_cast<LobbyPageBase*> (sheets[i]); page != nullptr && page->id == sheetId)
            {
                sheetIndex = i;
                found = true;
                break;
            }
        }

        if (found && pageId >= 1)
        {
            if (auto* group = dynamic_cast<LobbySheetBase*> (sheets[sheetIndex]))
            {
                for (int i = 0; i < group->getNumPages(); ++i)
                {
                    if (auto* page = dynamic_cast<LobbyPageBase*> (group->getPage (i)); page != nullptr && page->id == pageId)
                    {
                        pageIndex = i;
                        break;
                    }
                }
            }
        }

        const int row = juce::jmin (sheets.size(), sheetIndex);
        sheetList->selectRow (row);

        if (pageIndex != 0)
            if (auto* group = dynamic_cast<LobbySheetBase*> (sheets[row]))
                group->pageList.selectRow (juce::jmax (0, juce::jmin (pageIndex, group->getNumPages())));
    }

    void LobbyViewBase::addExitPage()
    {
        sheets.add (new ExitPage (this));
    }

    //==============================================================================
    void LobbyViewBase::paintSheetListBackground (juce::Graphics& g, juce::Rectangle<int> area)
    {
        g.setColour (getAppLookAndFeel().toolbarColour);
        g.fillRect (area);
    }

    void LobbyViewBase::sendFullLookAndFeelChange (juce::Component& component)
    {
        // JUCE's change already repaints and runs lookAndFeelChanged and colourChanged on the
        // component and its children, and stops when one is deleted meanwhile.
        component.sendLookAndFeelChange();
    }

    juce::Font LobbyViewBase::getListFont()
    {
        const auto& f = getAppLookAndFeel().font;
        return f.withHeight (f.getHeight() * 1.25f);
    }

    ClientWndBase* LobbyViewBase::findClientWindow() const
    {
        return findParentComponentOfClass<ClientWndBase>();
    }

    int LobbyViewBase::getListLimit() const
    {
        return juce::jmin (getWidth(), listWidth);
    }

    //==============================================================================
    void LobbyViewBase::lookAndFeelChanged()
    {
        for (auto* sheet : sheets)
            if (sheet != nullptr && sheet->getParentComponent() != this)
                sendFullLookAndFeelChange (*sheet);
    }

    void LobbyViewBase::paint (juce::Graphics& g)
    {
        const auto& lookAndFeel = getAppLookAndFeel();
        const int w = getWidth(), h = getHeight(), s = headerSize;
        const int l = getListLimit();

        paintSheetListBackground (g, { 0, 0, l, h });
        g.setColour (lookAndFeel.findColour (juce::ListBox::backgroundColourId));
        g.fillRect (l, 0, w - l, h);

        if (showTitle && currentSheet != nullptr)
        {
            const int titleHeight = juce::jmin (h, s * 6 / 4);
            const int x = l + juce::jmin (w - l, s / 4);
            g.setColour (lookAndFeel.textColour.withAlpha ((juce::uint8) 191));
            g.setFont (lookAndFeel.boldFont.withHeight (0.4f * (float) titleHeight));
            g.drawText (currentSheet->getName(), x, 0, w - x, titleHeight, juce::Justification::centredLeft, true);
        }
    }

    bool LobbyViewBase::keyPressed (const juce::KeyPress& key)
    {
        if (dynamic_cast<juce::TextEditor*> (juce::Component::getCurrentlyFocusedComponent()) != nullptr)
            return false;

        if (key == juce::KeyPress::escapeKey || key == juce::KeyPress::backspaceKey)
            if (backButton != nullptr)
                buttonClicked (backButton.get());

        return false;
    }

    void LobbyViewBase::resized()
    {
        const auto& lookAndFeel = getAppLookAndFeel();
        const int w = getWidth(), h = getHeight(), s = headerSize;

        if (! sheets.isEmpty())
        {
            const auto listFont = getListFont();
            float widest = 0.0f;

            for (auto* sheet : sheets)
                if (sheet != nullptr)
                    widest = juce::jmax (widest, listFont.getStringWidthFloat (sheet->getName()));

            widest += 2.0f * (float) lookAndFeel.lineHeight;
            listWidth = juce::jmax (s, juce::roundToInt (widest + 2.0f * (float) getAppLookAndFeel().getDefaultScrollbarWidth()));
        }

        const int l = getListLimit();
        const int top = juce::jmin (h, s / 4);

        if (backButton != nullptr)
            backButton->setBounds (s / 2, top, s, s);

        const int h1 = juce::jmin (h - top, s * 5 / 4);
        sheetList->setBounds (0, top + h1, listWidth, h - top - h1);

        if (currentSheet != nullptr)
        {
            const int t = juce::jmin (h, showTitle ? s * 6 / 4 : uiScaleY (1.0f));
            const int g = juce::jmin (w - l, uiScaleX (0.75f));
            currentSheet->setBounds (l + g, t, w - l - g, h - t);
        }
    }

    void LobbyViewBase::buttonClicked (juce::Button* button)
    {
        if (button == backButton.get())
            closeRequested();
    }

    //==============================================================================
    int LobbyViewBase::getNumRows()
    {
        return sheets.size();
    }

    void LobbyViewBase::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected, bool underMouse)
    {
        auto* sheet = sheets[row];

        if (sheet == nullptr)
            return;

        const auto& lookAndFeel = getAppLookAndFeel();
        const int e = juce::roundToInt (0.6f * (float) lookAndFeel.lineHeight);

        if (underMouse)
        {
            g.setColour (lookAndFeel.buttonOverColour);
            g.fillRect (0, 0, width, height);
        }

        if (selected)
        {
            g.setColour (lookAndFeel.accentColour.withAlpha ((juce::uint8) 191));
            g.fillRect (0, 0, e, height);
        }

        g.setColour (lookAndFeel.textColour);
        g.setFont (getListFont());
        g.drawText (sheet->getName(), 2 * e, 0, juce::jmax (0, width - 4 * e), juce::jmax (0, height),
                    juce::Justification::centredLeft, true);
    }

    void LobbyViewBase::selectedRowsChanged (int row)
    {
        auto* sheet = sheets[row];

        if (sheet == nullptr)
            return;

        const auto* page = dynamic_cast<LobbyPageBase*> (sheet);
        const int id = page != nullptr ? page->id : 0;

        if (page != nullptr && id == exitSheetId)
        {
            juce::WeakReference<LobbyViewBase> weak (this);
            juce::MessageManager::callAsync ([weak]
            {
                if (auto* view = weak.get())
                {
                    juce::Component::SafePointer<ClientWndBase> client (view->findClientWindow());
                    view->closeRequested();

                    if (client != nullptr)
                        client->requestQuit();
                }
            });
            return;
        }

        if (page != nullptr && (id == actionSheetId1 || id == actionSheetId2))
        {
            juce::WeakReference<LobbyViewBase> weak (this);
            juce::Component::SafePointer<ClientWndBase> client (findClientWindow());
            juce::MessageManager::callAsync ([weak, client, id]
            {
                if (auto* view = weak.get())
                    view->closeRequested();

                juce::MessageManager::callAsync ([client, id]
                {
                    if (client == nullptr)
                        return;

                    if (id == actionSheetId1)
                        client->runSettingsAction1();
                    else
                        client->runSettingsAction2();
                });
            });
            return;
        }

        if (currentSheet != nullptr)
        {
            currentSheet->setVisible (false);
            removeChildComponent (currentSheet);
        }

        currentSheet = sheet;
        addAndMakeVisible (currentSheet);
        resized();
        repaint();
    }

    juce::MouseCursor LobbyViewBase::getMouseCursorForRow (int)
    {
        return juce::MouseCursor::PointingHandCursor;
    }
}
