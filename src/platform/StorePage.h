#pragma once

#include <memory>
#include <string>

namespace platform {

// The device's application store.
class StorePage {
public:
    virtual ~StorePage() = default;

    // Opens this application's own page in the store.
    virtual void OpenAppPage() = 0;

    static StorePage& Current();
    static void Install(std::shared_ptr<StorePage> store);
};

// A store on this machine: it only counts how often the page was asked for.
class LocalStorePage final : public StorePage {
public:
    void OpenAppPage() override { ++_opened; }
    int Opened() const { return _opened; }

private:
    int _opened { 0 };
};

}
