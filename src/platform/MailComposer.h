#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct Mail {
    std::vector<std::string> Recipients;
    std::string Subject;
    std::string Body; // plain text
};

enum class MailResult { Sent, Saved, Cancelled, Failed };
const char* MailResultName(MailResult result);

// The device's mail composer, and its web browser for pages outside the client.
class MailComposer {
public:
    virtual ~MailComposer() = default;
    virtual bool CanSendMail() const = 0;
    // Opens the composer filled with the mail; the callback tells how it was closed.
    virtual void Compose(const Mail& mail, std::function<void(MailResult)> onClosed) = 0;
    virtual void OpenUrl(const std::string& url) = 0;

    static MailComposer& Current();
    static void Install(std::shared_ptr<MailComposer> service);
};

// This machine has no mail account: CanSendMail is false unless a test says so. Composed
// mails and opened pages are kept for tests to read; a composed mail closes as Sent.
class LocalMailComposer final : public MailComposer {
public:
    void SetCanSendMail(bool can) { _canSendMail = can; }
    const std::vector<Mail>& Composed() const { return _composed; }
    const std::vector<std::string>& OpenedUrls() const { return _opened; }

    bool CanSendMail() const override { return _canSendMail; }
    void Compose(const Mail& mail, std::function<void(MailResult)> onClosed) override;
    void OpenUrl(const std::string& url) override { _opened.push_back(url); }

private:
    bool _canSendMail { false };
    std::vector<Mail> _composed;
    std::vector<std::string> _opened;
};

// A desktop without a mail account: pages go to the desktop's opener.
class DesktopMailComposer final : public MailComposer {
public:
    bool CanSendMail() const override { return false; }
    void Compose(const Mail& mail, std::function<void(MailResult)> onClosed) override;
    void OpenUrl(const std::string& url) override;
};

}
