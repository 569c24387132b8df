#include "score/views/TablaturePopupMenu.h"

#include "commands/framework/ActionContextBase.h"
#include "commands/framework/ActionManager.h"
#include "score/doc/SongDoc.h"
#include "ui/BaseLookAndFeel.h"
#include "ui/SvgDrawableButton.h"

#include <cmath>

namespace pvl
{
    namespace
    {
        /** A strip button showing an undotted note value (1 whole to 64 sixty-fourth). */
        class DurationStripButton : public juce::Button
        {
        public:
            explicit DurationStripButton (int noteValue)
                : juce::Button ("duration " + juce::String (noteValue)), value (noteValue) {}

            void paintButton (juce::Graphics& g, bool over, bool down) override
            {
                auto* lnf = dynamic_cast<cmn::BaseLookAndFeel*> (&getLookAndFeel());
                const auto text = lnf != nullptr ? lnf->textColour : juce::Colours::black;

                if (down || over)
                {
                    g.setColour (lnf != nullptr ? (down ? lnf->buttonDownColour : lnf->buttonOverColour) : juce::Colours::lightgrey);
                    g.fillRect (getLocalBounds());
                }

                g.setColour (isEnabled() ? text : text.withAlpha (0.35f));
                const auto b = getLocalBounds().toFloat().reduced ((float) getHeight() * 0.2f);
                const auto headW = b.getWidth() * 0.45f, headH = headW * 0.7f;
                const auto head = juce::Rectangle<float> (b.getX() + b.getWidth() * 0.15f, b.getBottom() - headH, headW, headH);

                if (value <= 2)
                    g.drawEllipse (head, juce::jmax (1.0f, headH * 0.18f));
                else
                    g.fillEllipse (head);

                if (value >= 2)
                {
                    const auto stemX = head.getRight() - 1.0f;
                    g.drawLine (stemX, head.getCentreY(), stemX, b.getY(), juce::jmax (1.0f, headH * 0.15f));

                    const int flags = value >= 8 ? (int) std::log2 ((double) value) - 2 : 0;

                    for (int i = 0; i < flags; ++i)
                    {
                        const auto y = b.getY() + (float) i * headH * 0.55f;
                        g.drawLine (stemX, y, stemX + headW * 0.7f, y + headH * 0.7f, juce::jmax (1.0f, headH * 0.18f));
                    }
                }
            }

        private:
            const int value;
        };

        cmn::SvgDrawableButton* makeIconButton (int resourceId)
        {
            auto* button = new cmn::SvgDrawableButton (resourceId, 0.25f, juce::DrawableButton::ImageFitted, 1.0f, false);
            return button;
        }
    }

    //==============================================================================
    /** Owns the strip once it is shown: deletes it when its modal state ends and gives the
        keyboard focus back to where it was. */
    class TablaturePopupMenu::CompletionCallback : public juce::ModalComponentManager::Callback
    {
    public:
        CompletionCallback()
            : focused (juce::Component::getCurrentlyFocusedComponent()),
              topLevel (focused != nullptr ? focused->getTopLevelComponent() : nullptr)
        {
        }

        void modalStateFinished (int) override
        {
            strip.reset();

            if (topLevel != nullptr)
                topLevel->toFront (true);

            if (focused != nullptr && focused->isShowing())
                focused->grabKeyboardFocus();
        }

        std::unique_ptr<TablaturePopupMenu> strip;

    private:
        juce::Component::SafePointer<juce::Component> focused, topLevel;
    };

    //==============================================================================
    std::vector<TablaturePopupMenu*>& TablaturePopupMenu::getActiveStrips()
    {
        static std::vector<TablaturePopupMenu*> strips;
        return strips;
    }

    int TablaturePopupMenu::show (juce::Component& owner, SongDoc& document)
    {
        auto* callback = new CompletionCallback();
        const auto mouse = juce::Desktop::getMousePosition();
        auto strip = std::make_unique<TablaturePopupMenu> (owner, document,
                                                           juce::PopupMenu::Options().withTargetScreenArea ({ mouse.x, mouse.y, 0, 0 }));
        strip->prepareAndShow();

        if (strip->getButtons().empty() && strip->getWidth() <= 0)
        {
            delete callback;
            return 0;
        }

        juce::WeakReference<TablaturePopupMenu> weak (strip.get());
        auto* raw = strip.get();
        callback->strip = std::move (strip);
        raw->setVisible (true);
        raw->enterModalState (false, callback, false);
        raw->toFront (false);

       #if JUCE_MODAL_LOOPS_PERMITTED
        return raw->runModalLoop();
       #else
        return 0;
       #endif
    }

    TablaturePopupMenu::TablaturePopupMenu (juce::Component& ownerComponent, SongDoc& doc, const juce::PopupMenu::Options& menuOptions)
        : owner (ownerComponent), document (doc), options (menuOptions),
          windowCreationTime (juce::Time::getMillisecondCounter())
    {
        setWantsKeyboardFocus (false);
    }

    TablaturePopupMenu::~TablaturePopupMenu()
    {
        auto& active = getActiveStrips();
        active.erase (std::remove (active.begin(), active.end(), this), active.end());

        if (! menuClosed)
            juce::PopupMenu::dismissAllActiveMenus();

        for (auto* button : buttons)
            button->removeListener (this);

        removeAllChildren();
    }

    //==============================================================================
    void TablaturePopupMenu::buildButtons()
    {
        addCommandButton (0x3901A, makeIconButton (1604));
        addCommandButton (0x3901B, makeIconButton (1603));

        int value = 1;

        for (int id = 0x38006; id <= 0x3800C; ++id, value *= 2)
            addCommandButton (id, new DurationStripButton (value));
    }

    void TablaturePopupMenu::addCommandButton (int commandId, juce::Button* button)
    {
        std::unique_ptr<juce::Button> owned (button);
        auto& manager = document.getActionManager();

        if (owned == nullptr || ! manager.isActionEnabled (commandId))
            return;

        owned->setEnabled (manager.findAction (commandId) != nullptr);
        owned->setToggleState (manager.isActionChecked (commandId), juce::dontSendNotification);
        owned->setMouseClickGrabsKeyboardFocus (false);
        owned->setWantsKeyboardFocus (false);
        owned->setTooltip (manager.getActionName (commandId));
        owned->addListener (this);
        addAndMakeVisible (owned.get());
        buttons.push_back (owned.get());
        buttonCommands.push_back (commandId);
        ownedButtons.push_back (std::move (owned));
    }

    void TablaturePopupMenu::fillMenu (juce::PopupMenu& menu)
    {
        auto& manager = document.getActionManager();
        auto add = [&manager] (juce::PopupMenu& m, int id)
        {
            if (manager.findAction (id) == nullptr)
                return;

            juce::PopupMenu::Item item (manager.getActionName (id));
            item.itemID = id;
            item.isEnabled = manager.isActionEnabled (id);
            item.isTicked = manager.isActionChecked (id);

            juce::ApplicationCommandInfo info (id);
            manager.getCommandInfo (id, info);

            if (! info.defaultKeypresses.isEmpty())
                item.shortcutKeyDescription = info.defaultKeypresses.getReference (0).getTextDescriptionWithIcons();

            m.addItem (std::move (item));
        };

        add (menu, 0x37000);
        menu.addSeparator();

        for (int id : { 0x31000, 0x31001, 0x31002, 0x31003, 0x31004, 0x31005 })
            add (menu, id);

        menu.addSeparator();

        for (int id : { 0x39018, 0x39019, 0x3901A, 0x3901B })
            add (menu, id);

        menu.addSeparator();

        juce::PopupMenu durations, dynamics;

        for (int id = 0x38006; id <= 0x3800C; ++id)
            add (durations, id);

        for (int id = 0x38012; id <= 0x38019; ++id)
            add (dynamics, id);

        menu.addSubMenu ("Duration", durations);
        menu.addSubMenu ("Dynamic", dynamics);
        menu.addSeparator();

        for (int id : { 0x39002, 0x38000, 0x37001, 0x37002 })
            add (menu, id);
    }

    void TablaturePopupMenu::layoutButtons (int maxWidth, int maxHeight, int& width, int& height)
    {
        int h = 15;

        if (auto* lnf = dynamic_cast<cmn::BaseLookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel()); lnf != nullptr && lnf->lineHeight > 0)
            h = lnf->lineHeight;

        const auto d = (int) std::lround (std::lround (1.7 * h) + 0.03333 * h);
        int x = 0;

        for (auto* button : buttons)
        {
            const auto w = juce::jmin (juce::jmax (0, maxWidth - x), d);
            button->setBounds (x, 0, w, juce::jmin (maxHeight, d));
            x += w;
        }

        width = d * (int) buttons.size();
        height = d;
    }

    juce::Rectangle<int> TablaturePopupMenu::calculatePosition (juce::Rectangle<int> target)
    {
        auto area = juce::Desktop::getInstance().getDisplays().getDisplayForRect (target)->userArea;

        if (parentComponent != nullptr)
        {
            auto parentArea = parentComponent->getLocalBounds();

            if (parentArea.getWidth() > 4 && parentArea.getHeight() > 4)
                parentArea = parentArea.reduced (2);

            area = parentComponent->getLocalArea (nullptr, area).getIntersection (parentArea);
            target = parentComponent->getLocalArea (nullptr, target);
        }

        int width = 0, height = 0;
        layoutButtons (area.getWidth() - 24, area.getHeight() - 24, width, height);

        const auto biggestSpace = juce::jmax (area.getRight() - target.getRight(), target.getX() - area.getX()) - 32;
        bool preferRight;

        if (biggestSpace < width)
        {
            layoutButtons (biggestSpace + target.getWidth() / 3, area.getHeight() - 24, width, height);
            preferRight = area.getRight() - target.getRight() >= target.getX() - area.getX();
        }
        else
        {
            preferRight = target.getCentreX() < area.getCentreX();
        }

        auto x = preferRight ? juce::jmin (area.getRight() - width - 4, target.getRight())
                             : juce::jmax (area.getX() + 4, target.getX() - width);
        auto y = juce::jmax (area.getY(), target.getBottom() - borderSize - height);

        x = juce::jlimit (area.getX() + 1, juce::jmax (area.getX() + 1, area.getRight() - (width + 6)), x);
        y = juce::jlimit (area.getY() + 1, juce::jmax (area.getY() + 1, area.getBottom() - (height + 6)), y);

        windowPos = { x, y, width, height };
        return windowPos;
    }

    void TablaturePopupMenu::prepareAndShow()
    {
        auto& lnf = juce::LookAndFeel::getDefaultLookAndFeel();
        setLookAndFeel (&lnf);
        parentComponent = lnf.getParentComponentForMenuOptions (options);
        setOpaque (lnf.findColour (juce::PopupMenu::backgroundColourId).isOpaque());

        buildButtons();
        setBounds (calculatePosition (options.getTargetScreenArea()));

        if (parentComponent != nullptr)
        {
            parentComponent->addChildComponent (this);
        }
        else
        {
            addToDesktop (lnf.getMenuWindowFlags() | juce::ComponentPeer::windowIsTemporary | juce::ComponentPeer::windowIgnoresKeyPresses);
            getActiveStrips().push_back (this);
        }

        lnf.preparePopupMenuWindow (*this);

        juce::PopupMenu menu;
        fillMenu (menu);

        const auto screen = getScreenBounds();
        const juce::Rectangle<int> target (screen.getX(), screen.getY() - borderSize, juce::jmax (0, screen.getWidth()),
                                           juce::jmax (0, screen.getHeight() + 2 * borderSize));
        juce::WeakReference<TablaturePopupMenu> weak (this);

        menu.showMenuAsync (juce::PopupMenu::Options().withTargetScreenArea (target),
                            [weak] (int result)
                            {
                                if (weak != nullptr)
                                    weak->menuFinished (result);
                            });
    }

    void TablaturePopupMenu::dismiss()
    {
        if (! isVisible() || dismissed)
            return;

        dismissed = true;
        exitModalState (0);
        juce::PopupMenu::dismissAllActiveMenus();
    }

    void TablaturePopupMenu::menuFinished (int result)
    {
        menuClosed = true;

        if (result > 0)
            runCommand (result);

        if (! dismissed)
            dismiss();
    }

    //==============================================================================
    void TablaturePopupMenu::paint (juce::Graphics& g)
    {
        auto& lnf = juce::LookAndFeel::getDefaultLookAndFeel();
        g.fillAll (lnf.findColour (juce::PopupMenu::backgroundColourId));
    }

    bool TablaturePopupMenu::keyPressed (const juce::KeyPress& key)
    {
        if (key.getKeyCode() == juce::KeyPress::escapeKey)
        {
            dismiss();
            return true;
        }

        return false;
    }

    void TablaturePopupMenu::handleCommandMessage (int commandId)
    {
        if (commandId == dismissCommandId)
            dismiss();
    }

    void TablaturePopupMenu::buttonClicked (juce::Button* button)
    {
        for (size_t i = 0; i < buttons.size(); ++i)
            if (buttons[i] == button)
                runCommand (buttonCommands[i]);

        onButtonClicked (*button);
        dismiss();
    }

    void TablaturePopupMenu::runCommand (int commandId)
    {
        document.getActionManager().postAction (std::make_shared<ActionContextBase> (commandId));
    }
}
