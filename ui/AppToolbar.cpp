#include "ui/AppToolbar.h"

#include "ui/AppComboBox.h"
#include "ui/AppLabel.h"
#include "ui/BaseLookAndFeel.h"
#include "ui/LinearVolumeSlider.h"
#include "ui/SvgDrawableButton.h"
#include "ui/SwitchButton.h"

#include <cmath>

namespace cmn
{
    namespace
    {
        constexpr int blankIconResource = 67;
        constexpr int flexibleMaximum = 32768;
        constexpr int overflowButtonInset = 4;
        constexpr int menuInset = 8;

        int textWidth (const juce::Font& font, const juce::String& text)
        {
            return (int) std::ceil (font.getStringWidthFloat (text));
        }

        int letterWidth (int letters)
        {
            return textWidth (getAppLookAndFeel().font, juce::String::repeatedString ("W", juce::jmax (0, letters)));
        }
    }

    //==============================================================================
    AppToolbar::Spacer::Spacer (float p, bool withBar) : proportion (p), bar (withBar)
    {
        setInterceptsMouseClicks (false, false);
        setWantsKeyboardFocus (false);
    }

    void AppToolbar::Spacer::paint (juce::Graphics& g)
    {
        if (! bar)
            return;

        const auto w = (float) getWidth(), h = (float) getHeight();
        g.setColour (getAppLookAndFeel().outlineColour);

        if (vertical)
            g.fillRect (juce::Rectangle<float> (0.1f * w, 0.4f * h, 0.8f * w, 0.2f * h));
        else
            g.fillRect (juce::Rectangle<float> (0.4f * w, 0.1f * h, 0.2f * w, 0.8f * h));
    }

    //==============================================================================
    AppToolbar::AppToolbar (float sizeFactor)
    {
        setWantsKeyboardFocus (false);

        overflowButton.reset (getAppLookAndFeel().createTabBarExtrasButton());
        addChildComponent (overflowButton.get());
        overflowButton->setAlwaysOnTop (true);
        overflowButton->setTooltip ("More...");
        overflowButton->addListener (this);

        setOpaque (true);

        const float lineUnit = (float) getAppLookAndFeel().lineHeight;
        const int side = juce::roundToInt ((float) juce::roundToInt ((float) juce::roundToInt (1.7f * lineUnit) + 0.03333f * lineUnit)
                                           * sizeFactor);
        setSize (side, side);
    }

    AppToolbar::~AppToolbar()
    {
        overflowButton->removeListener (this);
        spacers.clear();
        items.clear (true);
    }

    int AppToolbar::getItemHeight()     { return uiScaleX (1.7f); }

    juce::Component* AppToolbar::addItem (juce::Component* item, const juce::String& tooltip)
    {
        if (tooltip.isNotEmpty())
            if (auto* client = dynamic_cast<juce::SettableTooltipClient*> (item))
                client->setTooltip (tooltip);

        if (item == nullptr)
            return nullptr;

        item->setWantsKeyboardFocus (false);
        items.add (item);
        spacers.add (dynamic_cast<Spacer*> (item));
        item->setVisible (true);
        addAndMakeVisible (item);
        resized();
        return item;
    }

    juce::Component* AppToolbar::addOptionalItem (juce::Component* item, int width, const juce::String& tooltip)
    {
        if (item == nullptr)
            return nullptr;

        item->setSize (width, getItemHeight());
        return addItem (item, tooltip);
    }

    SvgDrawableButton* AppToolbar::addSvgButton (const juce::String& tooltip, int resourceId, float imageMarginProportion)
    {
        auto* button = new SvgDrawableButton (resourceId, imageMarginProportion, juce::DrawableButton::ImageFitted, 0.9f, false);
        button->setSize (getThickness() - 1, getThickness() - 1);
        addItem (button, tooltip);
        return button;
    }

    SvgDrawableButton* AppToolbar::addToggleSvgButton (const juce::String& tooltip, int resourceId)
    {
        auto* button = new SvgDrawableButton (resourceId, 0.15f, juce::DrawableButton::ImageFitted, 0.9f, true);
        button->setSize (getThickness() - 1, getThickness() - 1);
        addItem (button, tooltip);
        return button;
    }

    SvgDrawableButton* AppToolbar::addBlankButton()
    {
        auto* button = new SvgDrawableButton (blankIconResource, 0.15f, juce::DrawableButton::ImageFitted, 0.9f, false);
        button->setSize (getThickness() - 1, getThickness() - 1);
        addItem (button, {});
        button->setEnabled (false);
        return button;
    }

    juce::TextButton* AppToolbar::addTextButton (const juce::String& tooltip, const juce::String& text)
    {
        auto* button = new juce::TextButton (juce::String());
        button->setButtonText (text);
        button->setSize (juce::roundToInt ((float) textWidth (getAppLookAndFeel().font, text) * 1.5f), getItemHeight());
        addItem (button, tooltip);
        return button;
    }

    SwitchButton* AppToolbar::addSwitchButton (const juce::String& tooltip, const juce::String& text)
    {
        auto* button = new SwitchButton (text);
        button->setButtonText (text);
        button->firstStyle = true;
        button->secondStyle = false;
        button->setSize (textWidth (getAppLookAndFeel().font, text) + 2 * getItemHeight(), getItemHeight());
        addItem (button, tooltip);
        return button;
    }

    AppComboBox* AppToolbar::addComboBox (const juce::String& tooltip, int widthInLetters, const juce::StringArray& texts)
    {
        auto* box = new AppComboBox();
        box->setEditableText (false);
        box->setSize (letterWidth (widthInLetters), getItemHeight());

        for (int i = 0; i < texts.size(); ++i)
            if (texts[i].isNotEmpty())
                box->addItem (texts[i], i + 1);

        box->setSelectedId (0, juce::dontSendNotification);
        addItem (box, tooltip);
        return box;
    }

    AppLabel* AppToolbar::addLabel (const juce::String& text, int widthInLetters)
    {
        auto* label = new AppLabel (juce::String(), text);
        label->setJustificationType (juce::Justification::centredLeft);

        const int width = widthInLetters >= 1 ? letterWidth (widthInLetters)
                                              : juce::roundToInt ((float) textWidth (label->getFont(), text) / 5.0f * 6.0f);
        label->setSize (width, getItemHeight());
        addItem (label, {});
        return label;
    }

    LinearVolumeSlider* AppToolbar::addVolumeSlider (const juce::String& tooltip)
    {
        auto* slider = new LinearVolumeSlider();
        slider->setSliderStyle (juce::Slider::LinearBar);
        slider->setRange (-40.0, 40.0, 0.1);
        slider->setTextValueSuffix (" dB");
        slider->setSize (letterWidth (8), getItemHeight());
        addItem (slider, tooltip);
        slider->setWantsKeyboardFocus (true);
        return slider;
    }

    juce::Component* AppToolbar::addSquareItem (juce::Component* item)
    {
        if (item != nullptr)
            item->setSize (getThickness() - 1, getThickness() - 1);

        return addItem (item, {});
    }

    void AppToolbar::addSeparator()      { addItem (new Spacer (0.1f, true), {}); }
    void AppToolbar::addGap()            { addItem (new Spacer (0.5f, false), {}); }
    void AppToolbar::addFlexibleSpace()  { addItem (new Spacer (0.0f, false), {}); }

    void AppToolbar::setItemHidden (juce::Component* item, bool hidden)
    {
        if (item == nullptr)
            return;

        if (auto* spacer = dynamic_cast<Spacer*> (item))
        {
            spacer->bar = ! hidden;
            spacer->repaint();
            return;
        }

        if (hidden)
        {
            if (hiddenItems.contains (item))
                return;

            hiddenItems.add (item);
            resized();
            return;
        }

        if (auto* drawable = dynamic_cast<juce::DrawableButton*> (item))
            drawable->enablementChanged();

        if (hiddenItems.contains (item))
        {
            hiddenItems.removeValue (item);
            resized();
        }
    }

    bool AppToolbar::isItemHidden (juce::Component* item) const     { return hiddenItems.contains (item); }

    void AppToolbar::lookAndFeelChanged()
    {
        for (auto* item : items)
            item->lookAndFeelChanged();
    }

    void AppToolbar::paint (juce::Graphics& g)
    {
        if (! isOpaque())
            return;

        auto& lf = getAppLookAndFeel();
        lf.fillToolbarBackground (g, getLocalBounds(), isVertical, gradientBackground, backgroundColourIndex);

        g.setColour (lf.outlineColour);
        const int w = getWidth(), h = getHeight();

        if (border.getRight() > 0)   g.fillRect (w - border.getRight(), 0, border.getRight(), h);
        if (border.getLeft() > 0)    g.fillRect (0, 0, border.getLeft(), h);
        if (border.getBottom() > 0)  g.fillRect (0, h - border.getBottom(), w, border.getBottom());
        if (border.getTop() > 0)     g.fillRect (0, 0, w, border.getTop());
    }

    void AppToolbar::resized()
    {
        if (getWidth() < 1 || getHeight() < 1)
            return;

        const int thickness = getThickness();
        const int length = isVertical ? getHeight() : getWidth();

        juce::StretchableObjectResizer resizer;
        juce::Array<juce::Component*> placed;
        juce::Array<bool> placedIsSpacer;
        placed.ensureStorageAllocated (items.size());
        placedIsSpacer.ensureStorageAllocated (items.size());

        for (int index = 0; index < items.size(); ++index)
        {
            auto* item = items.getUnchecked (index);
            double size = 0, minimum = 0, maximum = 0;
            int order = 3;

            if (auto* spacer = spacers.getUnchecked (index))
            {
                spacer->vertical = isVertical;

                if (spacer->proportion <= 0.0f)
                {
                    size = 2 * thickness;
                    minimum = spacer->minimumLength;
                    maximum = flexibleMaximum;
                    order = 0;
                }
                else
                {
                    const int s = juce::roundToInt ((float) thickness * spacer->proportion);
                    const int least = spacer->bar ? s : juce::jmin (s, spacer->minimumLength);
                    size = least == 0 ? 0 : s;
                    minimum = least;
                    maximum = s;
                    order = spacer->proportion <= 1.0f ? 1 : 2;
                }
            }
            else if (! hiddenItems.contains (item))
            {
                size = minimum = maximum = isVertical ? item->getHeight() : item->getWidth();
            }

            // An item taking part is shown once its place is known (below), so that items past
            // the end are not shown and hidden again at every layout.
            if (size > 0)
            {
                resizer.addItem (size, minimum, maximum, order);
                placed.add (item);
                placedIsSpacer.add (spacers.getUnchecked (index) != nullptr);
            }
            else
            {
                item->setVisible (false);
            }
        }

        resizer.resizeToFit (length);

        int total = 0;

        for (int i = 0; i < resizer.getNumItems(); ++i)
            total += (int) resizer.getItemSize (i);

        bool overflows = length < total;

        if (auto* host = findParentComponentOfClass<OverflowHost>())
            if (host->isOverflowButtonSwitchedOff())
                overflows = false;

        const int side = juce::roundToInt (0.7f * (float) thickness);
        overflowButton->setSize (side, side);
        overflowButton->setEnabled (true);
        overflowButton->setVisible (overflows);

        if (isVertical)
            overflowButton->setCentrePosition (getWidth() / 2, getHeight() - side / 2 - overflowButtonInset);
        else
            overflowButton->setCentrePosition (getWidth() - side / 2 - overflowButtonInset, getHeight() / 2);

        const int limit = overflows ? (isVertical ? overflowButton->getY() : overflowButton->getX()) - overflowButtonInset
                                    : length;

        auto& animator = juce::Desktop::getInstance().getAnimator();
        int pos = 0;

        for (int i = 0; i < placed.size(); ++i)
        {
            auto* item = placed.getUnchecked (i);
            animator.cancelAnimation (item, false);

            const int size = (int) resizer.getItemSize (i);
            const bool isSpacer = placedIsSpacer.getUnchecked (i);

            if (isVertical)
            {
                const int w = isSpacer ? getWidth() : item->getWidth();
                const int x = isSpacer ? 0 : juce::jmax (0, juce::roundToInt ((float) (getWidth() - w) * 0.5f));
                item->setBounds (x, pos, w, size);
            }
            else
            {
                const int h = isSpacer ? getHeight() : item->getHeight();
                const int y = isSpacer ? 0 : juce::jmax (0, juce::roundToInt ((float) (getHeight() - h) * 0.5f));
                item->setBounds (pos, y, size, h);
            }

            pos += size;
            item->setVisible (pos <= limit);
        }
    }

    void AppToolbar::buttonClicked (juce::Button* button)
    {
        if (button == overflowButton.get())
            showOverflowMenu();
    }

    void AppToolbar::showOverflowMenu()
    {
        juce::PopupMenu menu;
        // The title only names the entry for screen readers.
        menu.addCustomItem (1, std::make_unique<MissingItemsComponent> (*this, getThickness()), nullptr, "More...");
        menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (overflowButton.get()));
    }

    //==============================================================================
    AppToolbar::MissingItemsComponent::MissingItemsComponent (AppToolbar& owner, int height)
        : juce::PopupMenu::CustomComponent (true), toolbar (&owner), rowHeight (height)
    {
        for (int i = owner.items.size(); --i >= 0;)
        {
            auto* item = owner.items.getUnchecked (i);

            if (owner.spacers.getUnchecked (i) != nullptr || item->isVisible() || owner.hiddenItems.contains (item))
                continue;

            indices.insert (0, i);
            item->setVisible (true);
            addChildComponent (item, 0);
        }

        const auto size = layOut (false);
        setSize (size.getWidth(), size.getHeight());
    }

    AppToolbar::MissingItemsComponent::~MissingItemsComponent()
    {
        auto* owner = toolbar.get();

        if (owner == nullptr)
            return;

        auto remaining = indices;

        while (getNumChildComponents() > 0)
        {
            auto* child = getChildComponent (0);
            child->setVisible (false);
            owner->addChildComponent (child, remaining.isEmpty() ? 0 : remaining.removeAndReturn (0));
        }

        owner->resized();
    }

    void AppToolbar::MissingItemsComponent::getIdealSize (int& idealWidth, int& idealHeight)
    {
        const auto size = layOut (false);
        idealWidth = size.getWidth();
        idealHeight = size.getHeight();
    }

    void AppToolbar::MissingItemsComponent::resized()
    {
        layOut (true);
    }

    juce::Rectangle<int> AppToolbar::MissingItemsComponent::layOut (bool apply)
    {
        int x = menuInset, y = menuInset, widest = menuInset;
        auto* owner = toolbar.get();

        for (auto* child : getChildren())
        {
            if (owner != nullptr && owner->hiddenItems.contains (child))
            {
                if (apply)
                    child->setVisible (false);
                continue;
            }

            const int w = child->getWidth();

            if (w <= 0)
                continue;

            if (x + w > maxRowWidth && x > menuInset)
            {
                x = menuInset;
                y += rowHeight;
            }

            const int h = child->getHeight();

            if (apply)
                child->setBounds (x, y + juce::jmax (0, juce::roundToInt ((float) (rowHeight - h) * 0.5f)), w, h);

            x += w;
            widest = juce::jmax (widest, x);
        }

        return { 0, 0, widest + menuInset, y + rowHeight + menuInset };
    }
}
