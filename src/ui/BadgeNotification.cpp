/*
 * SetCount stores the number and, on a Count badge, shows or hides the object; Start writes the
 * first text.
 */
#include "ui/BadgeNotification.h"

#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "foundation/Helpers.h"

namespace qb {

void BadgeNotification::SetCount(int count)
{
    // Stored before the type check, so Count() stays right on a fixed badge too.
    _count = count;
    if (notificationType != NotificationType::Count)
        return;
    Owner()->SetActive(count > 0);
    if (textCount)
        textCount->SetText(Helpers::ToCurrency(count));
}

void BadgeNotification::Start()
{
    if (!textCount)
        return;
    switch (notificationType) {
    case NotificationType::Count: textCount->SetText(Helpers::ToCurrency(_count)); break;
    case NotificationType::Exclamation: textCount->SetText("!"); break;
    case NotificationType::New: textCount->SetText("NEW"); break;
    }
}

}
