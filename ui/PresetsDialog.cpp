#include "ui/PresetsDialog.h"

#include "app/AppBase.h"
#include "ui/FullClientDialog.h"

namespace cmn
{
    namespace
    {
        /** Runs the function with the dialog on the answer 1, when the dialog still exists. */
        class PresetQuestionCallback : public juce::ModalComponentManager::Callback
        {
        public:
            PresetQuestionCallback (PresetsDialog& d, std::function<void (PresetsDialog&)> f)
                : dialog (&d), onYes (std::move (f)) {}

            void modalStateFinished (int result) override
            {
                if (result == 1 && dialog != nullptr)
                    onYes (*dialog);
            }

        private:
            juce::Component::SafePointer<PresetsDialog> dialog;
            std::function<void (PresetsDialog&)> onYes;
        };

        AppBase* presetsApp()
        {
            return dynamic_cast<AppBase*> (AppGlobalHook::getInstanceWithoutCreating());
        }
    }

    PresetsDialog::PresetsDialog (const juce::String& name)
        : AppDialogPanel (juce::String ("_PRSNM_ Presets").replace ("_PRSNM_", name), 0),
          presetsName (name),
          saveGroup ({}, juce::String ("Save the current _PRSNM_ settings under the name:").replace ("_PRSNM_", name)),
          nameEditor ("name", 0),
          saveButton ("Save settings"),
          listGroup ({}, "Existing presets:"),
          loadButton ("Load settings"),
          deleteButton ("Delete preset")
    {
        saveButton.addListener (this);
        loadButton.addListener (this);
        deleteButton.addListener (this);
        list.addListener (this);
    }

    PresetsDialog::~PresetsDialog()
    {
        list.removeListener (this);
    }

    void PresetsDialog::initialise()
    {
        names.clear();
        fillPresetNames();

        for (int i = 1; i <= 9999; ++i)
        {
            const auto candidate = juce::String ("_PRNM_ Settings").replace ("_PRNM_", presetsName) + " " + juce::String (i);

            if (! names.contains (candidate, true))
            {
                nameEditor.setText (candidate, false);
                break;
            }
        }

        refreshList();
        selectionChanged (list);

        for (juce::Component* c : { (juce::Component*) &saveGroup, (juce::Component*) &nameEditor, (juce::Component*) &saveButton,
                                    (juce::Component*) &listGroup, (juce::Component*) &list, (juce::Component*) &loadButton,
                                    (juce::Component*) &deleteButton })
            addAndMakeVisible (c);

        laidOut = true;
        const auto size = getMinimumButtonsWidth (getPreferredWidth());
        setBounds (getX(), getY(), size.first, size.second);
    }

    void PresetsDialog::refreshList()
    {
        list.setItems ({});

        for (int i = 0; i < names.size(); ++i)
            list.addItem (names[i], i + 1);

        list.updateContent();
        list.selectItemById (-1, false);
    }

    std::pair<int, int> PresetsDialog::layoutContent (int width)
    {
        saveGroup.setBounds (8, 8, 376, 128);
        nameEditor.setBounds (24, 40, 344, 31);
        saveButton.setBounds (128, 88, 150, 31);
        listGroup.setBounds (8, 146, 376, 254);
        list.setBounds (24, 178, 344, 160);
        loadButton.setBounds (32, 352, 150, 31);
        deleteButton.setBounds (208, 352, 150, 31);
        return { width, 400 };
    }

    void PresetsDialog::buttonClicked (juce::Button* b)
    {
        if (b == &saveButton)
            save();
        else if (b == &loadButton)
            load();
        else if (b == &deleteButton)
            remove();
        else
            AppDialogPanel::buttonClicked (b);
    }

    void PresetsDialog::save()
    {
        const auto name = nameEditor.getText();

        if (name.isEmpty())
            return;

        // Presets may be stored where names ignore case, so a name that differs only in case would
        // replace the other one: ask first for those too.
        const auto existing = names.indexOf (name, true);

        if (existing >= 0)
        {
            const auto text = juce::String ("The preset whith name \"_PRSNAME_\" is exist. Do you want to overwrite?")
                                  .replace ("_PRSNAME_", names[existing]);
            AppBase::showQuestionAsync (presetsApp(), text, new PresetQuestionCallback (*this, [name] (PresetsDialog& d)
            {
                if (d.savePreset (name))
                {
                    d.presetsChanged();
                    FullClientDialog::closeModal (&d, 0);
                }
            }), "OK");
            return;
        }

        if (savePreset (name))
        {
            presetsChanged();
            FullClientDialog::closeModal (this, 0);
        }
    }

    void PresetsDialog::load()
    {
        if (loadPreset (list.getTextForId (list.getSelectedItemId())))
            FullClientDialog::closeModal (this, 0);
    }

    void PresetsDialog::remove()
    {
        const auto id = list.getSelectedItemId();
        const auto name = id > 0 ? list.getTextForId (id) : juce::String();

        if (name.isEmpty())
            return;

        AppBase::showQuestionAsync (presetsApp(), "The selected preset will be removed. Do you want to delete?",
                                    new PresetQuestionCallback (*this, [name] (PresetsDialog& d)
        {
            if (d.deletePreset (name))
            {
                d.names.remove (d.names.indexOf (name));
                d.presetsChanged();
                d.refreshList();
                d.selectionChanged (d.list);
            }
        }), "OK");
    }

    void PresetsDialog::selectionChanged (AppStringListBox& box)
    {
        if (&box != &list)
            return;

        const auto id = list.getSelectedItemId();

        if (id > 0)
            nameEditor.setText (list.getTextForId (id), false);

        for (auto* b : { &loadButton, &deleteButton })
        {
            const auto hadFocus = b->hasKeyboardFocus (false);
            b->setEnabled (id > 0);

            if (id <= 0 && hadFocus && list.isShowing())
                list.grabKeyboardFocus();
        }
    }

    void PresetsDialog::itemDoubleClicked (AppStringListBox& box, int, const juce::MouseEvent&)
    {
        if (&box != &list)
            return;

        const auto id = list.getSelectedItemId();

        if (id > 0)
            nameEditor.setText (list.getTextForId (id), false);

        if (loadPreset (list.getTextForId (id)))
            FullClientDialog::closeModal (this, 0);
    }
}
