/*
 * Passes a tap on to the locale manager and colours the flag by the current language, holding its
 * subscriptions only while enabled.
 */
#include "ui/LocaleFlagButton.h"

#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "foundation/LocaleManager.h"

namespace qb {

void LocaleFlagButton::WhenAwake()
{
    _image = GetComponent<engine::Image>();
    _button = GetComponent<engine::Button>();
}

void LocaleFlagButton::WhenEnabled()
{
    if (_button)
        _subscriptions += _button->OnClick.Subscribe([this] {
            if (auto* locale = LocaleManager::Instance())
                locale->SetLanguage(language);
        });
    // A tap does not recolour by itself; this event does, so the flag losing the selection is
    // redrawn too.
    _subscriptions += engine::Localization::OnLanguageChanged.Subscribe([this] { Refresh(); });
}

void LocaleFlagButton::WhenDisabled() { _subscriptions.Reset(); }

void LocaleFlagButton::Refresh()
{
    if (_image)
        _image->SetColor(engine::Localization::CurrentLanguage() == language ? engine::Color::White() : _disabledColor);
}

}
