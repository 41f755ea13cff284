/*
 * Serves mail and web pages on machines without a mail account. One composer records each mail and
 * reports Sent; the other discards it and reports Failed. Both report the outcome through Answer.
 */
#include "platform/MailComposer.h"

#include "platform/Answer.h"
#include "platform/DesktopBrowser.h"
#include "platform/InstalledService.h"

namespace platform {

const char* MailResultName(MailResult result)
{
    switch (result) {
    case MailResult::Sent: return "Sent";
    case MailResult::Saved: return "Saved";
    case MailResult::Cancelled: return "Cancelled";
    case MailResult::Failed: return "Failed";
    }
    // Reached only by a value outside the enumeration.
    return "Failed";
}

MailComposer& MailComposer::Current() { return *Installed<MailComposer, LocalMailComposer>(); }
void MailComposer::Install(std::shared_ptr<MailComposer> service) { Installed<MailComposer, LocalMailComposer>() = std::move(service); }

void LocalMailComposer::Compose(const Mail& mail, std::function<void(MailResult)> onClosed)
{
    _composed.push_back(mail);
    // The lambda holds the callback and nothing of the composer, so it does not depend on the
    // composer's lifetime. An empty callback is allowed.
    Answer(0, [onClosed = std::move(onClosed)] {
        if (onClosed)
            onClosed(MailResult::Sent);
    });
}

void DesktopMailComposer::Compose(const Mail&, std::function<void(MailResult)> onClosed)
{
    Answer(0, [onClosed = std::move(onClosed)] {
        if (onClosed)
            onClosed(MailResult::Failed);
    });
}

void DesktopMailComposer::OpenUrl(const std::string& url) { DesktopBrowser::Open(url); }

}
