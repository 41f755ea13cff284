/*
 * Records each shared text and link, then reports the scripted result through Answer.
 */
#include "platform/ShareSheet.h"

#include "platform/Answer.h"
#include "platform/InstalledService.h"

namespace platform {

ShareSheet& ShareSheet::Current() { return *Installed<ShareSheet, LocalShareSheet>(); }
void ShareSheet::Install(std::shared_ptr<ShareSheet> service) { Installed<ShareSheet, LocalShareSheet>() = std::move(service); }

void LocalShareSheet::Share(const std::string& text, const std::string& url, std::function<void(ShareResult)> onClosed)
{
    _shared.push_back({ text, url });
    // The result is copied at the time of sharing, so a later SetResult affects only later shares.
    Answer(0, [result = _result, onClosed = std::move(onClosed)] {
        if (onClosed)
            onClosed(result);
    });
}

}
