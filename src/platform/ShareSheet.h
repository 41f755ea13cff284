#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

enum class ShareResult { Shared, Cancelled, Failed };

// The device's share sheet: a text and a web link handed to another application.
class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    virtual void Share(const std::string& text, const std::string& url, std::function<void(ShareResult)> onClosed) = 0;

    static ShareSheet& Current();
    static void Install(std::shared_ptr<ShareSheet> service);
};

// This machine has no sheet: what is shared is kept for tests to read, and the sheet
// closes with the result a test sets (Cancelled unless told otherwise).
class LocalShareSheet final : public ShareSheet {
public:
    struct Item {
        std::string Text;
        std::string Url;
    };

    void SetResult(ShareResult result) { _result = result; }
    const std::vector<Item>& Shared() const { return _shared; }
    void Share(const std::string& text, const std::string& url, std::function<void(ShareResult)> onClosed) override;

private:
    ShareResult _result { ShareResult::Cancelled };
    std::vector<Item> _shared;
};

}
