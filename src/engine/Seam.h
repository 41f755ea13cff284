#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

// Where a lower layer needs an answer from a layer above it (is the tutorial running?
// reset the table), it declares a small interface and one Seam for it; the layer above
// implements the interface and the client's start-up installs that answer, once.
//
// A seam nothing answers is a wiring fault, never a silent default: the first question
// logs an error naming the seam, and the asker gets the fallback its own layer gave
// (an answer that means "nobody knows"). Every seam is listed, so a start-up check can
// name the unset ones; the engine's test reset uninstalls them all.
class SeamBase {
public:
    explicit SeamBase(const char* name);
    SeamBase(const SeamBase&) = delete;
    SeamBase& operator=(const SeamBase&) = delete;

    const char* Name() const { return _name; }
    virtual bool Installed() const = 0;

    // The names of the seams nothing answers, in the order they were declared.
    static std::vector<std::string> Unset();

protected:
    ~SeamBase() = default;
    void ReportUnset() const;
    virtual void Uninstall() = 0;

    mutable bool _reported { false };

private:
    static std::vector<SeamBase*>& All();
    static void UninstallAll();

    const char* _name;
};

template <class Interface>
class Seam final : public SeamBase {
public:
    Seam(const char* name, std::shared_ptr<Interface> fallback) : SeamBase(name), _fallback(std::move(fallback)) {}

    // Null uninstalls.
    void Install(std::shared_ptr<Interface> answer)
    {
        _answer = std::move(answer);
        _reported = false;
    }
    bool Installed() const override { return _answer != nullptr; }

    Interface& Get() const
    {
        if (_answer)
            return *_answer;
        ReportUnset();
        return *_fallback;
    }
    Interface* operator->() const { return &Get(); }

private:
    void Uninstall() override { Install(nullptr); }

    std::shared_ptr<Interface> _answer;
    std::shared_ptr<Interface> _fallback;
};

}
